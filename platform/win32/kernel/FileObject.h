// What a file handle stands for: a disk file here, a device (a serial port) elsewhere. ReadFile,
// WriteFile and the other handle functions call these; CloseHandle destroys the object.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/kernel/HandleTable.h"

#include <cstdint>

class FileObject : public HandleObject {
public:
    FileObject() : HandleObject(HandleKind::File) {}
    // Each returns an error code of LastError.h, ERROR_SUCCESS on success.
    virtual DWORD Read(void* buffer, DWORD count, DWORD& read) = 0;
    virtual DWORD Write(const void* buffer, DWORD count, DWORD& written) = 0;
    virtual DWORD Seek(std::int64_t distance, DWORD method, std::int64_t& position) = 0;
    virtual DWORD Size(std::int64_t& size) = 0;
    virtual DWORD Flush() = 0;
    virtual DWORD Truncate() = 0;
};

// A device opener sees every CreateFile first: it returns true when the name is one of its
// devices, with the handle it made (or INVALID_HANDLE_VALUE, last error set) in `handle`.
using DeviceOpener = bool (*)(LPCSTR name, DWORD access, DWORD disposition, DWORD flags, HANDLE& handle);
void SetDeviceOpener(DeviceOpener opener);
