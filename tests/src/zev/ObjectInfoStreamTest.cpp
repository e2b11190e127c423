// Descriptions handed to the rich edit viewer: the stream-in callback in small chunks, a
// caller's control whose content is replaced, and every lighthouse, lighted buoy, beacon and
// wreck of the imported NOAA cells described and shown without a broken document.
#include "src/zev/ObjectInfoStream.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbQuery.h"
#include "platform/owl/RichEdit.h"
#include "platform/owl/Window.h"
#include "platform/win32/controls/RtfReader.h"
#include "src/zev/ObjectInfoDocument.h"
#include "tests/src/zev/FakeInfoObject.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// Follows a description on its way to the screen. The stream callback is first driven by hand,
// then FillObjectRichEdit is run on a made-up object in a real control. Finally objects queried
// from imported charts go through BuildObjectInfoDocument, are read back with ReadRtf, and a few
// are streamed into the viewer for pictures. The last test collects the documents of one cell, so
// that known sector lights can be looked up in them after the queries have closed.
TEST(ObjectInfoStream, CallbackHandsTheDocumentOutWholeAndInOrder) {
    const std::string document = std::string(5000, 'x') + "{\\b end}";
    // The document is 5008 characters long. Chunks of 4096 therefore deliver 4096, then 912, then
    // 0, while 100000 takes it all in one call.
    for (LONG size : {1, 7, 4096, 100000}) {
        // The read position lives in the source, so each chunk size needs a new one starting at 0.
        TRtfStreamSource source{&document, 0};
        std::string received;
        BYTE buffer[100000];
        LONG done = -1;
        do {
            // A rich edit control takes a nonzero result as an error and stops reading, so the
            // callback must return 0 even on the call that delivers nothing.
            EXPECT_EQ(RtfStreamInCallback(reinterpret_cast<DWORD_PTR>(&source), buffer, size, &done), 0u);
            ASSERT_LE(done, size);
            // The bytes are appended by count, because the buffer is not terminated.
            received.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(done));
        } while (done > 0);
        EXPECT_EQ(received, document) << "chunks of " << size;
    }
    // A source without a document must report an end of data at once; done starts at -1 to prove
    // that the callback writes it.
    TRtfStreamSource none;
    BYTE byte = 0;
    LONG done = -1;
    EXPECT_EQ(RtfStreamInCallback(reinterpret_cast<DWORD_PTR>(&none), &byte, 1, &done), 0u);
    EXPECT_EQ(done, 0);
}

// A popup exactly as large as the screen, holding one read-only rich edit control with a margin of
// 4 pixels: 4 + 552 + 4 = 560 across and 4 + 192 + 4 = 200 down. The window system is declared
// first, so it exists before the windows and goes after them.
struct ViewerFixture {
    TestWindowSystem system{560, 200};
    TWindow parent{nullptr, "panel"};
    TRichEdit* edit;
    ViewerFixture() {
        parent.Attr.Style = WS_POPUP | WS_VISIBLE;
        parent.Attr.X = parent.Attr.Y = 0;
        parent.Attr.W = 560;
        parent.Attr.H = 200;
        // The control is constructed and styled before parent.Create(), which creates the child
        // windows along with the parent. The background colour waits until afterwards because it
        // is set on an existing window.
        edit = new TRichEdit(&parent, -1, "old text", 4, 4, 552, 192);
        edit->Attr.Style |= WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_READONLY;
        parent.Create();
        edit->SetBkgndColor(GetSysColor(COLOR_3DFACE));
    }
};

TEST(ObjectInfoStream, FillObjectRichEditReplacesTheCallersContent) {
    ViewerFixture f;
    FakeInfoObject wreck(176, "Wreck {x}");
    std::string longValue;
    // The words add up to 6290 characters, and word799 is the last, so finding it below shows that
    // the tail arrived.
    for (int i = 0; i < 800; ++i)  // far longer than one stream-in chunk
        longValue += "word" + std::to_string(i) + ' ';
    wreck.Attr(1, "Note", longValue);
    wreck.Attr(2, "Depth", "4.5");
    FillObjectRichEdit(&wreck, *f.edit);
    const std::string text = f.edit->GetText();
    // rfind with position 0 tests for a prefix. The braces of the name are back as plain
    // characters, so escaping leaves no trace in the control.
    EXPECT_EQ(text.rfind("Wreck {x} : ", 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(text.find("old text"), std::string::npos);
    EXPECT_NE(text.find("word799"), std::string::npos);
    EXPECT_NE(text.find("Depth : 4.5"), std::string::npos);
    FillObjectRichEdit(nullptr, *f.edit);  // nothing to show leaves the control alone
    EXPECT_EQ(f.edit->GetText(), text);
}

// Real objects: every description reads back as a document with its text in Arial, and no
// damaged-object message; a few are kept as pictures of the viewer.
TEST(ObjectInfoStream, ImportedChartObjectsAreDescribed) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
    ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
    auto db = TPv50Db::Create(*dictionary.Value(), charts.Root, 0);
    ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
    ViewerFixture f;
    std::filesystem::create_directories("build/artefacts");

    const std::vector<uint32_t> classes = {185, 187, 188, 176};
    TChartQueryFormula formula;
    formula.ClassCount = static_cast<int32_t>(classes.size());
    // The formula only points at the vector's numbers, so the vector has to outlive both queries.
    formula.Classes = classes.data();
    std::map<int32_t, int> described;
    std::map<std::string, bool> kept;
    std::string harbourDocuments;
    for (const char* cell : {"US5MD1MC", "US4MD81M"}) {
        TGdbQuery query(*db.Value());
        query.open(std::vector<std::string>{cell}, &formula);
        while (TGdbObject* object = query.next()) {
            const std::string document = BuildObjectInfoDocument(*object);
            const RtfDocument read = ReadRtf(document);
            std::string text;
            for (const RtfParagraph& paragraph : read.paragraphs)
                for (const RtfRun& run : paragraph.runs) {
                    text += run.text;
                    // Only the title's leading tab comes before the first font word.
                    if (run.text.find_first_not_of("\t ") != std::string::npos) {
                        EXPECT_EQ(run.format.font, 3) << cell << " class " << object->GetLabel();
                    }
                }
            EXPECT_FALSE(text.empty()) << cell << " class " << object->GetLabel();
            EXPECT_EQ(text.find("Sorry, but the object"), std::string::npos) << cell << " class " << object->GetLabel();
            ++described[object->GetLabel()];
            // Only this cell's documents are collected, because the sector lights looked up at the
            // end belong to it.
            if (std::string(cell) == "US5MD1MC")
                harbourDocuments += document;

            const char* picture = nullptr;
            // The picture should show a real sector table. A light without limits is written as a
            // row from 0° to 360°, so lighthouses with such a row are passed over.
            if (object->GetLabel() == 185 && document.find("Sectors  and") != std::string::npos &&
                document.find("\\tab 360\xb0") == std::string::npos)
                picture = "objinfo-lighthouse.png";
            else if (object->GetLabel() == 187 && document.find("Light : ") != std::string::npos)
                picture = "objinfo-lighted-buoy.png";
            else if (object->GetLabel() == 176)
                picture = "objinfo-wreck.png";
            // Only the first match of each kind is shot. The lookup adds an entry when a kind
            // first turns up, which is what the final count of 3 relies on.
            if (picture && !kept[picture]) {
                StreamRtfDocument(*f.edit, document);
                // The control has to paint the new document before the screen is copied.
                f.system.PumpUntilIdle();
                EXPECT_TRUE(f.system.Screenshot(std::string("build/artefacts/") + picture));
                kept[picture] = true;
            }
        }
        query.close();
    }
    for (int32_t classCode : {185, 187, 188, 176})
        EXPECT_GT(described[classCode], 0) << "class " << classCode;
    EXPECT_EQ(kept.size(), 3u);

    // Sector lights of US5MD1MC as GDAL's ogrinfo reads them: SECTR1, SECTR2, COLOUR (1 white,
    // 3 red), LITCHR (2 flashing, 4 quick) and SIGGRP.
    struct Light {
        // Starts with the paragraph word, so the limits are matched only at the start of a table
        // row and not in some other column.
        const char* sectors;
        const char* colour;
        const char* characteristic;
    } lights[] = {
        {"\\par 263\\tab 67\\tab ", "\\cf3 WHITE\\tab ", "\\tab Fl(1)"},
        {"\\par 220\\tab 259.2\\tab ", "\\cf1 RED\\tab ", "\\tab Q(1)"},
        {"\\par 259.2\\tab 273.2\\tab ", "\\cf3 WHITE\\tab ", "\\tab Q(1)"},
    };
    for (const Light& light : lights) {
        const size_t at = harbourDocuments.find(light.sectors);
        ASSERT_NE(at, std::string::npos) << light.sectors;
        // Cuts out one row. The search for its end starts 5 characters on, past the row's own
        // "\par ", which would otherwise be found again and give an empty line.
        const std::string line = harbourDocuments.substr(at, harbourDocuments.find("\\par ", at + 5) - at);
        // The colour must follow the limits directly, whereas the characteristic may stand further
        // on in the row. White is shown with \cf3, the yellow entry.
        EXPECT_NE(line.find(std::string(light.sectors) + light.colour), std::string::npos) << line;
        EXPECT_NE(line.find(light.characteristic), std::string::npos) << line;
    }
}

}  // namespace
