/*
 * Rethrows the exception being handled to sort it by type, and shows the text found in a message
 * box.
 */
#include "src/framework/ShowException.h"

#include "platform/win32/dialogs/MessageBox.h"

#include <exception>

std::string CaughtExceptionText(const char* unknownText) {
    std::string text = unknownText;
    try {
        // Without an exception being handled, a bare throw ends the program through
        // std::terminate.
        throw;
    } catch (const char* thrown) {
        if (thrown != nullptr && *thrown != '\0')
            text = thrown;
    } catch (const std::exception& failure) {
        if (*failure.what() != '\0')
            text = failure.what();
    } catch (...) {
    }
    return text;
}

void ShowCaughtException(HWND owner, const char* title, const char* unknownText) {
    const std::string text = CaughtExceptionText(unknownText);
    ::MessageBox(owner, text.c_str(), title, MB_OK);
}
