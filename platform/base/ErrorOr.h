// ErrorOr<T>: the result of a fallible operation of ours, a value or an error that names what
// failed and where. Results cannot be dropped silently: the type is [[nodiscard]], and a debug
// build aborts when a result is destroyed without having been looked at. It sits at the bottom
// of platform (base/) so that every layer, the window system included, returns it.
#pragma once

#include <cassert>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

class Error {
public:
    explicit Error(std::string message) : m_message(std::move(message)) {}
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

template <typename T> class [[nodiscard]] ErrorOr {
public:
    ErrorOr(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    ErrorOr(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}
    ErrorOr(ErrorOr&& other) noexcept : m_state(std::move(other.m_state)), m_checked(other.m_checked) {
        other.m_checked = true;
    }
    ErrorOr& operator=(ErrorOr&& other) noexcept {
        VerifyChecked();
        m_state = std::move(other.m_state);
        m_checked = other.m_checked;
        other.m_checked = true;
        return *this;
    }
    ErrorOr(const ErrorOr&) = delete;
    ErrorOr& operator=(const ErrorOr&) = delete;
    ~ErrorOr() { VerifyChecked(); }

    bool HasValue() const {
        m_checked = true;
        return m_state.index() == 0;
    }
    explicit operator bool() const { return HasValue(); }
    bool IsError() const { return !HasValue(); }

    T& Value() {
        assert(m_checked && m_state.index() == 0);
        return std::get<0>(m_state);
    }
    const T& Value() const {
        assert(m_checked && m_state.index() == 0);
        return std::get<0>(m_state);
    }
    T ReleaseValue() { return std::move(Value()); }
    T* operator->() { return &Value(); }
    T& operator*() { return Value(); }

    const Error& GetError() const {
        assert(m_checked && m_state.index() == 1);
        return std::get<1>(m_state);
    }
    const std::string& ErrorMessage() const { return GetError().Message(); }

private:
    void VerifyChecked() const {
#ifndef NDEBUG
        if (!m_checked)
            std::abort();
#endif
    }

    std::variant<T, Error> m_state;
    mutable bool m_checked = false;
};

// ErrorOr<void>: success or an error.
struct Ok {};
template <> class [[nodiscard]] ErrorOr<void> {
public:
    ErrorOr() = default;
    ErrorOr(Ok) {}
    ErrorOr(Error error) : m_error(std::move(error)) {}
    ErrorOr(ErrorOr&& other) noexcept : m_error(std::move(other.m_error)), m_checked(other.m_checked) {
        other.m_checked = true;
    }
    ErrorOr& operator=(ErrorOr&& other) noexcept {
        VerifyChecked();
        m_error = std::move(other.m_error);
        m_checked = other.m_checked;
        other.m_checked = true;
        return *this;
    }
    ErrorOr(const ErrorOr&) = delete;
    ErrorOr& operator=(const ErrorOr&) = delete;
    ~ErrorOr() { VerifyChecked(); }

    bool HasValue() const {
        m_checked = true;
        return !m_error.has_value();
    }
    explicit operator bool() const { return HasValue(); }
    bool IsError() const { return !HasValue(); }
    const Error& GetError() const {
        assert(m_checked && m_error.has_value());
        return *m_error;
    }
    const std::string& ErrorMessage() const { return GetError().Message(); }

private:
    void VerifyChecked() const {
#ifndef NDEBUG
        if (!m_checked)
            std::abort();
#endif
    }

    std::optional<Error> m_error;
    mutable bool m_checked = false;
};
