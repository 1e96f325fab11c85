#pragma once

#include <clocale>
#include <string>

// Sets the C runtime's locale for the lifetime of the guard and restores the previous one.
class CLocaleGuard
{
public:
    explicit CLocaleGuard(const char* locale)
        : m_previous(std::setlocale(LC_ALL, nullptr)),
          m_set(std::setlocale(LC_ALL, locale) != nullptr)
    {
    }

    ~CLocaleGuard() { std::setlocale(LC_ALL, m_previous.c_str()); }

    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

    // Whether the runtime accepted the locale.
    bool isSet() const { return m_set; }

private:
    std::string m_previous;
    bool m_set;
};
