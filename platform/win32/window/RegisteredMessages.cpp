/*
 * Gives each distinct name a numeric atom from one mutex-guarded table and looks names up in both
 * directions. The map key is the name folded to lower case, while the vector keeps the spelling
 * first added and its index yields the atom. Entries are never removed, so an atom keeps its
 * meaning for the life of the process.
 */
#include "platform/win32/window/RegisteredMessages.h"

#include "platform/win32/kernel/LastError.h"

#include <cctype>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr unsigned kFirstAtom = 0xC000;
constexpr unsigned kLastAtom = 0xFFFF;
constexpr std::size_t kMaxNameLength = 255;

struct AtomTable {
    std::mutex lock;
    std::unordered_map<std::string, ATOM> byKey; // key: the name in lower case
    std::vector<std::string> names;              // index: atom - kFirstAtom
};

AtomTable& Table() {
    // Never freed, so code that runs during static destruction can still use the table.
    static auto* table = new AtomTable;
    return *table;
}

std::string KeyOf(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

ATOM AddAtomName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength)
        return 0;
    AtomTable& table = Table();
    std::lock_guard guard(table.lock);
    std::string key = KeyOf(name);
    if (auto it = table.byKey.find(key); it != table.byKey.end())
        return it->second;
    // The range 0xC000 to 0xFFFF holds 16384 names; once that many are stored the sum is 0x10000
    // and a new name is refused.
    if (kFirstAtom + table.names.size() > kLastAtom)
        return 0;
    ATOM atom = static_cast<ATOM>(kFirstAtom + table.names.size());
    table.names.emplace_back(name);
    table.byKey.emplace(std::move(key), atom);
    return atom;
}

ATOM FindAtomName(std::string_view name) {
    AtomTable& table = Table();
    std::lock_guard guard(table.lock);
    auto it = table.byKey.find(KeyOf(name));
    return it == table.byKey.end() ? 0 : it->second;
}

std::string AtomNameOf(ATOM atom) {
    AtomTable& table = Table();
    std::lock_guard guard(table.lock);
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // atom.
    if (atom < kFirstAtom || atom - kFirstAtom >= table.names.size())
        return {};
    return table.names[atom - kFirstAtom];
}

UINT RegisterWindowMessageA(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ATOM atom = AddAtomName(name);
    if (!atom)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return atom;
}
