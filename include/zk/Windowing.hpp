#pragma once

/// \file
/// Every public header of the window module, with the system module's: windows, OpenGL contexts,
/// events, video modes, keyboard and mouse, clipboard, cursors, joysticks and sensors.

#include <zk/Config.hpp>
#include <zk/System.hpp>
#include <zk/Clipboard.hpp>
#include <zk/Context.hpp>
#include <zk/ContextSettings.hpp>
#include <zk/Cursor.hpp>
#include <zk/Event.hpp>
#include <zk/GlResource.hpp>
#include <zk/Gamepad.hpp>
#include <zk/Joystick.hpp>
#include <zk/Keyboard.hpp>
#include <zk/MessageDialog.hpp>
#include <zk/KeyCode.hpp>
#include <zk/Monitor.hpp>
#include <zk/Mouse.hpp>
#include <zk/Sensor.hpp>
#include <zk/VideoMode.hpp>
#include <zk/Window.hpp>
#include <zk/WindowStyle.hpp>
