/*
 * Runs a caller's change inside an editing bracket and turns each handled failure into a message
 * box and a false result.
 */
#include "src/mob/MarinerEdit.h"

#include "platform/win32/windows.h"
#include "src/mob/GeoDataSet.h"

#include <exception>
#include <string>

namespace {

constexpr const char* kEditCaption = "Mariner objects";

void ReportEditFailure(HWND owner, const TGeoDataSet& dataSet, const std::string& why) {
    const std::string text = "The data set \"" + dataSet.Name() + "\" was not changed: " + why;
    ::MessageBoxA(owner, text.c_str(), kEditCaption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool EditMarinerSet(TGeoDataSet& dataSet, const std::function<void()>& change, HWND owner) {
    try {
        TGeoDataSet::TEditBracket edit(dataSet);
        if (!edit.Editing()) {
            ReportEditFailure(owner, dataSet, "it is locked by another task");
            return false;
        }
        // A throw from here destroys the bracket before a handler below runs, so the box for a
        // failed change no longer holds the edit open.
        change();
        const ErrorOr<void> saved = edit.End();
        if (saved.IsError()) {
            ReportEditFailure(owner, dataSet, saved.ErrorMessage());
            return false;
        }
        return true;
    } catch (const char* text) {
        // Takes bare text literals; TMarinerFailure arrives in the next handler as a
        // std::exception. Other types pass on to the caller.
        ReportEditFailure(owner, dataSet, text);
    } catch (const std::exception& error) {
        ReportEditFailure(owner, dataSet, error.what());
    }
    return false;
}
