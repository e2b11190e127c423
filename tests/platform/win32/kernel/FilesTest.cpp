/*
 * Tests the Win32 file calls against a real temporary directory: opening and sharing, reading and
 * writing, moving and deleting, searching by pattern, and path and name helpers. The Files fixture
 * supplies the directory and a short way to open a file in it, and results are checked both
 * through the API and by looking at the directory itself. Many checks read GetLastError straight
 * after a failing call, since a later call may overwrite it.
 */
#include "platform/win32/kernel/Files.h"

#include "platform/win32/kernel/FilePaths.h"
#include "platform/win32/kernel/FindFile.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives a test its own temporary directory. Handles returned by Open belong to the test, which has
// to close them.
class Files : public ::testing::Test {
protected:
    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD disposition) {
        return CreateFile((m_dir / name).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    TempDirectory m_dir;
};

TEST_F(Files, DispositionsAndTheirErrors) {
    m_dir.Write("old", "old contents");
    // The rows run in order and build on one another: "a" is created by the second and found as an
    // existing file by the seventh.
    struct {
        const char* name;
        const char* file;
        DWORD disposition;
        bool opens;
        DWORD lastError;
        const char* contentsAfter; // null: the file does not exist afterwards
    } cases[] = {
        {"create new over existing", "old", CREATE_NEW, false, ERROR_FILE_EXISTS, "old contents"},
        {"create new", "a", CREATE_NEW, true, ERROR_SUCCESS, ""},
        {"create always over existing truncates", "old", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"open existing, missing", "missing", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"open existing, folder missing", "nodir/x", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"open always, new", "b", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {"open always, existing", "a", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"truncate existing, missing", "missing", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
    };
    for (auto& c : cases) {
        // Earlier rows may have emptied this file, so its contents are restored before it is used
        // again.
        if (std::string(c.file) == "old")
            m_dir.Write("old", "old contents");
        // A value none of the rows expects proves that the call sets the error itself, even to
        // ERROR_SUCCESS when it succeeds.
        SetLastError(12345);
        HANDLE file = Open(c.file, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.name;
        EXPECT_EQ(GetLastError(), c.lastError) << c.name;
        // The file was opened without sharing, so it has to be closed before a later row can open
        // it.
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        if (c.contentsAfter)
            EXPECT_EQ(m_dir.Read(c.file), c.contentsAfter) << c.name;
        else
            EXPECT_FALSE(m_dir.Exists(c.file)) << c.name;
    }
    m_dir.Write("old", "old contents");
    // Truncating an existing file needs write access, which is requested here on its own.
    HANDLE file = Open("old", GENERIC_WRITE, 0, TRUNCATE_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(m_dir.Read("old"), "");
    std::filesystem::create_directory(m_dir / "folder");
    EXPECT_EQ(Open("folder", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(Files, ReadWriteSeekAndSize) {
    // Compared with the count at the end, this shows that the handle table gives the entry back on
    // closing.
    std::size_t before = HandleTable::LiveCount(HandleKind::File);
    HANDLE file = Open("data", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0, read = 0;
    EXPECT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    // Preset to 7, so that the 0 checked below must have been written by the call.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 11u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    // Asks for 16 bytes from position 6 of 11. A short read is a success, and read tells how many
    // arrived.
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "world");
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr)); // the end: TRUE, nothing read
    EXPECT_EQ(read, 0u);
    // The end is at 11, so -5 leads to 6. SetEndOfFile then cuts the file there, leaving "hello "
    // with its space.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 6u);
    // From position 6 this would land before the start of the file, which is refused.
    EXPECT_EQ(SetFilePointer(file, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(FlushFileBuffers(file));
    // Overlapped reads are expected to fail, even on an open and readable file.
    OVERLAPPED overlapped{};
    EXPECT_FALSE(ReadFile(file, buffer, 1, &read, &overlapped));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(m_dir.Read("data"), "hello ");
    EXPECT_FALSE(ReadFile(file, buffer, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(HandleTable::LiveCount(HandleKind::File), before);
}

TEST_F(Files, ShareModesAmongTheHandlesOfTheProcess) {
    m_dir.Write("log", "x");
    // Sharing is checked both ways: a new handle's access must be allowed by the handles already
    // open, and their access by the new one. A share mode of 0 allows nothing, so the second open
    // fails although it would share reading itself.
    HANDLE exclusive = Open("log", GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("log", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Deleting counts as an access too and needs FILE_SHARE_DELETE from the open handles.
    EXPECT_FALSE(DeleteFile((m_dir / "log").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(exclusive);

    HANDLE reader = Open("log", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    HANDLE second = Open("log", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("log", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE); // readers share no writing
    EXPECT_EQ(Open("log", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE); // would not share with them
    CloseHandle(reader);
    CloseHandle(second);
    HANDLE shared = Open("log", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    // Has to share reading because of the reader above. It does not share deletion, so it is
    // closed before DeleteFile, which then succeeds with the first handle still open.
    HANDLE writer = Open("log", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    EXPECT_TRUE(DeleteFile((m_dir / "log").c_str()));
    CloseHandle(shared);
}

TEST_F(Files, MoveCopyDeleteAndDirectories) {
    m_dir.Write("a", "A");
    m_dir.Write("b", "B");
    std::string a = m_dir / "a", b = m_dir / "b", c = m_dir / "c";
    // A plain move never replaces its target; that takes the flag used below.
    EXPECT_FALSE(MoveFile(a.c_str(), b.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileEx(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(m_dir.Read("b"), "A");
    EXPECT_FALSE(m_dir.Exists("a"));
    EXPECT_TRUE(CopyFile(b.c_str(), c.c_str(), TRUE));
    // TRUE means fail if the target exists, so the same copy works once and is refused the second
    // time.
    EXPECT_FALSE(CopyFile(b.c_str(), c.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(m_dir.Read("c"), "A");
    EXPECT_FALSE(DeleteFile(a.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // Backslashes and a trailing separator are used on purpose, as the calls must accept both.
    std::string folder = m_dir.Path() + "\\Logbook\\";
    EXPECT_TRUE(CreateDirectory(folder.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectory(folder.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectory((m_dir / "no/such").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributes(folder.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(c.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributes((m_dir / "none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    m_dir.Write("Logbook/x.mf", "");
    // A folder has to be empty before it can be removed, so the file inside is deleted first.
    EXPECT_FALSE(RemoveDirectory(folder.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(DeleteFile((m_dir.Path() + "\\LOGBOOK\\X.MF").c_str())); // found without case
    EXPECT_TRUE(RemoveDirectory(folder.c_str()));
}

TEST(FilePattern, Matching) {
    // A pattern must match the whole name, so "default.gds~" fails "*.gds". "*.*" also takes names
    // without a dot. In "banana" the star has to give up its first matches and reach on to the
    // last a.
    struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.gds", "default.gds", true}, {"*.gds", "DEFAULT.GDS", true}, {"*.gds", "x.y.gds", true},
        {"*.gds", "default.gds~", false}, {"*.mf", "a.mf.~12-0", false}, {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false}, {"*.*", "noextension", true}, {"*", "", true}, {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false}, {"*a", "banana", true},
    };
    for (auto& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(Files, FindFilesByPattern) {
    for (const char* name : {"b.gds", "A.GDS", "x.y.gds", "c.txt"})
        m_dir.Write(name, "1234");
    std::filesystem::create_directory(m_dir / "d.gds");
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile((m_dir.Path() + "\\*.gds").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // FindFirstFile already delivers the first match, so the lists start with it and the loop adds
    // the rest.
    std::vector<std::string> names{data.cFileName};
    std::vector<bool> folders{(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
    while (FindNextFile(search, &data)) {
        names.push_back(data.cFileName);
        folders.push_back((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    }
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    EXPECT_FALSE(FindClose(search));
    // Four of the five entries match, the folder among them, and they are expected in the order of
    // their names.
    EXPECT_EQ(names, (std::vector<std::string>{"A.GDS", "b.gds", "d.gds", "x.y.gds"}));
    EXPECT_EQ(folders, (std::vector<bool>{false, false, true, false}));

    HANDLE one = FindFirstFile((m_dir / "c.txt").c_str(), &data);
    ASSERT_NE(one, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 4u);
    FindClose(one);
    // No match in a folder that exists and a folder that is missing give different errors.
    EXPECT_EQ(FindFirstFile((m_dir / "*.lbk").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFile((m_dir / "none/*.gds").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, WorkingDirectoryFullPathsAndTemporaryNames) {
    ASSERT_TRUE(SetCurrentDirectory(m_dir.Path().c_str()));
    char buffer[MAX_PATH];
    DWORD length = GetCurrentDirectory(sizeof buffer, buffer);
    // The temporary path may contain symbolic links, while the working directory is reported with
    // them resolved.
    std::string here = std::filesystem::canonical(m_dir.Path()).string();
    EXPECT_EQ(std::string(buffer, length), here);
    // When the buffer is too small the result is the size needed with the terminator, hence the +
    // 1; on success the terminator is not counted.
    EXPECT_EQ(GetCurrentDirectory(3, buffer), here.size() + 1);

    std::filesystem::create_directory(m_dir / "ROUTES");
    LPSTR filePart = nullptr;
    // The path is worked out as text: ".." drops the last folder of the working directory and "."
    // disappears. The ROUTES made above lies inside that directory, so it is not the one named by
    // the result.
    length = GetFullPathName("..\\ROUTES\\.\\x.ini", sizeof buffer, buffer, &filePart);
    std::string expected = std::filesystem::path(here).parent_path().string() + "/ROUTES/x.ini";
    EXPECT_EQ(std::string(buffer, length), expected);
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, "x.ini");

    // Only three letters of the prefix are used. With 0 as the number the call picks a free one
    // and creates the file, so the second call has to arrive at another.
    UINT first = GetTempFileName(".", "ZEVXYZ", 0, buffer);
    std::string firstName = buffer;
    UINT second = GetTempFileName(".", "ZEV", 0, buffer);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(firstName));
    EXPECT_NE(firstName.find("/ZEV"), std::string::npos);
    EXPECT_EQ(firstName.substr(firstName.size() - 4), ".TMP");
    // A number other than 0 is taken as it is and appears in hex in the name.
    EXPECT_EQ(GetTempFileName(".", "ZEV", 0x1234, buffer), 0x1234u);
    EXPECT_STREQ(buffer, "./ZEV1234.TMP");

    length = GetTempPath(sizeof buffer, buffer);
    EXPECT_EQ(buffer[length - 1], '/');
    length = GetModuleFileName(nullptr, buffer, sizeof buffer);
    EXPECT_NE(std::string(buffer, length).find("test_platform_win32"), std::string::npos);
    // Four bytes hold three characters and the terminator. The call cuts the name, returns the
    // buffer size and sets the error.
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, 4), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(buffer).size(), 3u);
}

} // namespace
