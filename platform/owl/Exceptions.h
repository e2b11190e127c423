// The framework's exceptions: `xmsg` carries the text that the catching code shows in a message
// box; TXOwl is the one the framework itself throws (a window or resource that cannot be made).
#pragma once

#include <exception>
#include <string>

class xmsg : public std::exception {
public:
    explicit xmsg(std::string text) : m_text(std::move(text)) {}
    const std::string& why() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

class TXOwl : public xmsg {
public:
    explicit TXOwl(std::string text) : xmsg(std::move(text)) {}
};
