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

namespace error_or_detail {

// Whether a result was looked at. Moving hands the duty on: the moved-from result counts as
// looked at, and a result assigned over must have been looked at first.
class CheckedResult {
protected:
    CheckedResult() = default;
    CheckedResult(CheckedResult&& other) noexcept : m_checked(other.m_checked) { other.m_checked = true; }
    CheckedResult& operator=(CheckedResult&& other) noexcept {
        VerifyChecked();
        m_checked = other.m_checked;
        other.m_checked = true;
        return *this;
    }
    CheckedResult(const CheckedResult&) = delete;
    CheckedResult& operator=(const CheckedResult&) = delete;
    ~CheckedResult() { VerifyChecked(); }

    void MarkChecked() const { m_checked = true; }
    bool IsChecked() const { return m_checked; }

private:
    void VerifyChecked() const {
#ifndef NDEBUG
        if (!m_checked)
            std::abort();
#endif
    }

    mutable bool m_checked = false;
};

} // namespace error_or_detail

template <typename T> class [[nodiscard]] ErrorOr : private error_or_detail::CheckedResult {
public:
    ErrorOr(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    ErrorOr(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}
    ErrorOr(ErrorOr&&) noexcept = default;
    ErrorOr& operator=(ErrorOr&&) noexcept = default;

    bool HasValue() const {
        MarkChecked();
        return m_state.index() == 0;
    }
    explicit operator bool() const { return HasValue(); }
    bool IsError() const { return !HasValue(); }

    T& Value() {
        assert(IsChecked() && m_state.index() == 0);
        return std::get<0>(m_state);
    }
    const T& Value() const {
        assert(IsChecked() && m_state.index() == 0);
        return std::get<0>(m_state);
    }
    T ReleaseValue() { return std::move(Value()); }
    T* operator->() { return &Value(); }
    T& operator*() { return Value(); }

    const Error& GetError() const {
        assert(IsChecked() && m_state.index() == 1);
        return std::get<1>(m_state);
    }
    const std::string& ErrorMessage() const { return GetError().Message(); }

private:
    std::variant<T, Error> m_state;
};

// ErrorOr<void>: success or an error.
struct Ok {};
template <> class [[nodiscard]] ErrorOr<void> : private error_or_detail::CheckedResult {
public:
    ErrorOr() = default;
    ErrorOr(Ok) {}
    ErrorOr(Error error) : m_error(std::move(error)) {}
    ErrorOr(ErrorOr&&) noexcept = default;
    ErrorOr& operator=(ErrorOr&&) noexcept = default;

    bool HasValue() const {
        MarkChecked();
        return !m_error.has_value();
    }
    explicit operator bool() const { return HasValue(); }
    bool IsError() const { return !HasValue(); }
    const Error& GetError() const {
        assert(IsChecked() && m_error.has_value());
        return *m_error;
    }
    const std::string& ErrorMessage() const { return GetError().Message(); }

private:
    std::optional<Error> m_error;
};
