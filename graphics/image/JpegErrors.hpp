#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace zk::priv
{

// libjpeg's standard error manager with its fatal errors turned into a jump back to the call
// that was running, the message kept for the reason: a refused or damaged image fails that
// call instead of ending the process.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The error exit of a JpegErrors manager.
[[noreturn]] inline void jumpBack(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->manager.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

} // namespace zk::priv
