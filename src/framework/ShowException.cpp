#include "src/framework/ShowException.h"

#include "platform/win32/dialogs/MessageBox.h"

#include <exception>
#include <string>

void ShowCaughtException(HWND owner, const char* title, const char* unknownText) {
    std::string text = unknownText;
    try {
        throw;
    } catch (const char* thrown) {
        if (thrown != nullptr)
            text = thrown;
    } catch (const std::exception& failure) {
        text = failure.what();
    } catch (...) {
    }
    ::MessageBox(owner, text.c_str(), title, MB_OK);
}
