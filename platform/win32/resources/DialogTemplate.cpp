/*
 * Writes a DialogSpec as template bytes and parses such bytes back. Builder and parser walk the
 * same field order, so a change to one needs the matching change in the other. The extended flag
 * picks the layout for the header and for every item. The parser mostly reads without checking,
 * then asks the reader once per header or item whether anything failed.
 */
#include "platform/win32/resources/DialogTemplate.h"

namespace {

constexpr WORD kExtendedVersion = 1;
constexpr WORD kExtendedSignature = 0xFFFF;
// The standard layout keeps 16-bit control ids.
constexpr DWORD kStandardIdMask = 0xFFFF;

void WriteItem(ResourceWriter& out, const DialogItemSpec& item, bool extended) {
    // Items have variable length, so each start is padded to a DWORD boundary; ReadItem skips the
    // same padding.
    out.AlignTo(4);
    if (extended) {
        out.Dword(item.helpId);
        out.Dword(item.exStyle);
        out.Dword(item.style);
    } else {
        // The standard layout puts style before exStyle, the reverse of the extended one.
        out.Dword(item.style);
        out.Dword(item.exStyle);
    }
    out.Short(item.x);
    out.Short(item.y);
    out.Short(item.cx);
    out.Short(item.cy);
    // An id of 0xFFFFFFFF survives in an extended template, but in a standard one it is stored as
    // 0xFFFF and reads back as 65535.
    if (extended)
        out.Dword(item.id);
    else
        out.Word(static_cast<WORD>(item.id & kStandardIdMask));
    out.OrdinalOrText(item.windowClass);
    out.OrdinalOrText(item.text);
    out.Word(static_cast<WORD>(item.creationData.size()));
    for (std::uint8_t b : item.creationData)
        out.Byte(b);
}

bool ReadItem(ResourceReader& in, DialogItemSpec& item, bool extended) {
    in.AlignTo(4);
    if (extended) {
        in.Dword(item.helpId);
        in.Dword(item.exStyle);
        in.Dword(item.style);
    } else {
        in.Dword(item.style);
        in.Dword(item.exStyle);
    }
    in.Short(item.x);
    in.Short(item.y);
    in.Short(item.cx);
    in.Short(item.cy);
    if (extended) {
        in.Dword(item.id);
    } else {
        WORD id = 0;
        in.Word(id);
        item.id = id;
    }
    in.OrdinalOrText(item.windowClass);
    in.OrdinalOrText(item.text);
    WORD extra = 0;
    in.Word(extra);
    item.creationData.clear();
    // The failure test stops a large count from looping on after the bytes run out. The stray zero
    // pushed by the failing read does no harm, as the item is then rejected.
    for (WORD i = 0; i < extra && !in.Failed(); ++i) {
        std::uint8_t b = 0;
        in.Byte(b);
        item.creationData.push_back(b);
    }
    return !in.Failed();
}

} // namespace

std::string DialogClassName(WORD ordinal) {
    switch (ordinal) {
    case kDialogClassButton: return "BUTTON";
    case kDialogClassEdit: return "EDIT";
    case kDialogClassStatic: return "STATIC";
    case kDialogClassListBox: return "LISTBOX";
    case kDialogClassScrollBar: return "SCROLLBAR";
    case kDialogClassComboBox: return "COMBOBOX";
    default: return {};
    }
}

std::vector<std::uint8_t> BuildDialogTemplate(const DialogSpec& dialog) {
    ResourceWriter out;
    if (dialog.extended) {
        out.Word(kExtendedVersion);
        out.Word(kExtendedSignature);
        out.Dword(dialog.helpId);
        out.Dword(dialog.exStyle);
        out.Dword(dialog.style);
    } else {
        out.Dword(dialog.style);
        out.Dword(dialog.exStyle);
    }
    out.Word(static_cast<WORD>(dialog.items.size()));
    out.Short(dialog.x);
    out.Short(dialog.y);
    out.Short(dialog.cx);
    out.Short(dialog.cy);
    out.OrdinalOrText(dialog.menu);
    out.OrdinalOrText(dialog.windowClass);
    out.WideText(dialog.caption);
    // The font fields exist only under this style bit; the parser tests the same bit to know
    // whether to expect them.
    if (dialog.style & DS_SETFONT) {
        out.Word(dialog.pointSize);
        if (dialog.extended) {
            out.Word(dialog.weight);
            out.Byte(dialog.italic);
            out.Byte(dialog.charSet);
        }
        out.WideText(dialog.faceName);
    }
    for (const DialogItemSpec& item : dialog.items)
        WriteItem(out, item, dialog.extended);
    return out.Release();
}

ErrorOr<DialogSpec> ParseDialogTemplate(std::span<const std::uint8_t> bytes) {
    ResourceReader in(bytes);
    DialogSpec dialog;
    WORD version = 0, signature = 0;
    // These four bytes decide the layout, so they are checked at once instead of with the rest of
    // the header.
    if (!in.Word(version) || !in.Word(signature))
        return Error("dialog template: shorter than its header (" + std::to_string(bytes.size()) + " bytes)");
    // Both words must match; a first word of 1 alone may just be the low half of a standard style.
    dialog.extended = version == kExtendedVersion && signature == kExtendedSignature;
    if (dialog.extended) {
        in.Dword(dialog.helpId);
        in.Dword(dialog.exStyle);
        in.Dword(dialog.style);
    } else {
        // In the standard layout the two words already read are the style, low half first: 0x0040
        // and 0x80C8 make 0x80C80040, which has DS_SETFONT set.
        dialog.style = version | (static_cast<DWORD>(signature) << 16);
        in.Dword(dialog.exStyle);
    }
    WORD count = 0;
    in.Word(count);
    in.Short(dialog.x);
    in.Short(dialog.y);
    in.Short(dialog.cx);
    in.Short(dialog.cy);
    in.OrdinalOrText(dialog.menu);
    in.OrdinalOrText(dialog.windowClass);
    in.WideText(dialog.caption);
    if (dialog.style & DS_SETFONT) {
        in.Word(dialog.pointSize);
        if (dialog.extended) {
            in.Word(dialog.weight);
            in.Byte(dialog.italic);
            in.Byte(dialog.charSet);
        }
        in.WideText(dialog.faceName);
    }
    // Checked before the loop, so that items are never read using a count or position from a
    // broken header.
    if (in.Failed())
        return Error("dialog template: header cut short at byte " + std::to_string(in.Offset()));
    for (WORD i = 0; i < count; ++i) {
        DialogItemSpec item;
        // One short item fails the whole parse and no partial dialog is returned. The index in the
        // message starts at 0.
        if (!ReadItem(in, item, dialog.extended))
            return Error("dialog template: item " + std::to_string(i) + " of " + std::to_string(count) +
                         " cut short at byte " + std::to_string(in.Offset()));
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}
