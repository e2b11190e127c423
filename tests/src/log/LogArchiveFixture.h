// A log archive for the tests of the logbook chooser and the stored-logbook viewer: the routes
// "Annapolis" and "Severn" (and a hidden ".trash"), and stored logbooks written as the running log
// writes them (a voyage index naming data files of pages of events). On its own it lies in a
// temporary directory and brings the logbook dictionary the chooser builds on and a message-box
// hook that records every box and answers OK; inside the desktop it is the desktop's archive.
#pragma once

#include "platform/win32/dialogs/MessageBox.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/Profile.h"
#include "src/AppGlobals.h"
#include "src/log/LogBook.h"
#include "src/log/LogDataFile.h"
#include "src/log/LogIndex.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/log/LogFixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

class LogArchive {
public:
    LogArchive() : m_root(m_dir.Path() + "\\logs\\"), m_standalone(true) {
        m_previousDictionary = std::exchange(g_logBookDictionary, &m_dictionary);
        m_previousHook = SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back(box);
            return IDOK;
        });
        Make();
    }
    // The archive at root (ending in a separator), as the desktop's settings name it.
    explicit LogArchive(std::string root) : m_root(std::move(root)) { Make(); }
    ~LogArchive() {
        if (!m_standalone)
            return;
        SetMessageBoxHook(m_previousHook);
        g_logBookDictionary = m_previousDictionary;
    }
    LogArchive(const LogArchive&) = delete;
    LogArchive& operator=(const LogArchive&) = delete;

    // The archive's root, ending in a separator.
    const std::string& Root() const { return m_root; }
    std::string IndexPath(const std::string& route, const std::string& name) const {
        return Root() + route + "\\" + name + ".mf";
    }

    // A stored logbook of the route: its index with the remark and the stamp of 17 December 2026
    // 10:05, and one data file per page holding events of those types, a minute apart, oldest
    // first. Returns the index's path.
    std::string WriteLogbook(const std::string& route, const std::string& name, const char* remark,
                             const std::vector<std::vector<int>>& pages) {
        const std::string index = IndexPath(route, name);
        TTime::ClockTy seconds = 1797501900;
        for (std::size_t page = 0; page < pages.size(); ++page) {
            const std::string data = Root() + route + "\\" + name + "_" + std::to_string(page + 1) + ".lbk";
            CreateLogFile(data.c_str());
            TLog log;
            for (int type : pages[page])
                log.Add(FullEvent(type, seconds += 60, ""));
            HANDLE file =
                CreateFile(data.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            SetFilePointer(file, 0, nullptr, FILE_END);
            EXPECT_TRUE(log.WritePage(file));
            CloseHandle(file);
            int number = 0;
            EXPECT_TRUE(AddLogIndexFile(index, data, "12612171005", remark, &number));
        }
        return index;
    }
    // The data file n of an index.
    static std::string DataFile(const std::string& index, int n) { return LogIndexFile(index, n); }
    static void RemoveKey(const std::string& index, const char* key) {
        WritePrivateProfileString("General", key, nullptr, index.c_str());
    }

    // The types of a logbook's events, newest first.
    static std::vector<int> Types(TLogBook& logbook) {
        std::vector<int> types;
        TLogBook::TEventsIterator events(logbook);
        for (TLogEvent* event = events.current(); event != nullptr; event = events.next())
            types.push_back(event->type);
        return types;
    }

    std::vector<MessageBoxRecord> boxes;

private:
    void Make() const {
        CreateDirectory(m_root.substr(0, m_root.size() - 1).c_str(), nullptr);
        for (const char* route : {"Annapolis", "Severn", ".trash"})
            CreateDirectory((m_root + route).c_str(), nullptr);
    }

    TempDirectory m_dir;
    std::string m_root;
    bool m_standalone = false;
    TLogBook::TDictionary m_dictionary;
    TGdbDictionary* m_previousDictionary = nullptr;
    MessageBoxHook m_previousHook;
};
