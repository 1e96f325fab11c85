#pragma once

// Counts the library's glDrawArrays calls for the lifetime of the object, by pointing the
// import-table entries of opengl32!glDrawArrays (the program's and, when the library is a DLL,
// the graphics DLL's) at a counting forwarder. One counter at a time.
class DrawCallCounter
{
public:
    DrawCallCounter();
    ~DrawCallCounter();

    DrawCallCounter(const DrawCallCounter&) = delete;
    DrawCallCounter& operator=(const DrawCallCounter&) = delete;

    // Whether the library's entry was found and redirected.
    bool isActive() const { return m_active; }

    // The calls since construction.
    int count() const;

private:
    void** m_entries[2] = {};
    void* m_originals[2] = {};
    bool m_active = false;
};
