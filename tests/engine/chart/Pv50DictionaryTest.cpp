/*
 * Pins the shipped class and attribute dictionary to the codes, flags, types and texts expected of
 * it, and tries the parser on short hand-written inputs. The tests on shipped data share one
 * dictionary, loaded on first use and kept until the process ends, so the pointers they get from
 * lookups stay valid between tests. The parser tests pass a text and a label straight to Parse,
 * and the label comes back at the front of each error message. The last test feeds the parser
 * damaged pieces of the shipped text.
 */
#include "engine/chart/Pv50Dictionary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <random>
#include <sstream>

namespace {

// The macro must expand to a string literal, because it is joined to the rest of the path at
// compile time.
const std::string kDictionaryPath = ZEV_SOURCE_DIR "/data/PV50ATTR.DIC";

const TPv50Dictionary& Shipped() {
    // The lambda runs once, on the first call, so the file is parsed a single time however many
    // tests ask for it.
    static auto dictionary = [] {
        auto created = TPv50Dictionary::Create("PV50", kDictionaryPath);
        if (!created) {
            // ASSERT macros return void and cannot be used in a function with a result, so the
            // load error is recorded this way.
            ADD_FAILURE() << created.ErrorMessage();
            return std::unique_ptr<TPv50Dictionary>();
        }
        return created.ReleaseValue();
    }();
    return *dictionary;
}

// Reads the file again as plain text, without the parser, to give the mutation test its starting
// material.
std::string ShippedText() {
    std::ifstream file(kDictionaryPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The codes the safety rules, the caution messages and the object texts compare against.
TEST(Pv50Dictionary, ClassCodesTheSystemUsesHoldTheirClass) {
    // A source may appear under more than one code: LNDMRK is class 84 with no condition and class
    // 158 when conditioned on CATLMK, so both fields are compared.
    struct Row {
        uint32_t code;
        const char* source;
        const char* condition;
    } rows[] = {
        {4, "ACHARE", ""},   {5, "BCNCAR", ""},   {9, "BCNSPP", ""},   {13, "BUISGL", ""},  {15, "BOYCAR", ""},
        {20, "BOYSPP", ""},  {23, "CBLOHD", ""},  {29, "CTNARE", ""},  {44, "DEPARE", ""},  {45, "DEPCNT", ""},
        {46, "SOUNDG", ""},  {50, "DRGARE", ""},  {52, "DMPGRD", ""},  {81, "LNDARE", ""},  {84, "LNDMRK", ""},
        {86, "LIGHTS", ""},  {88, "LITFLT", ""},  {89, "LITVES", ""},  {98, "NAVLNE", ""},  {99, "OBSTRN", ""},
        {103, "PILPNT", ""}, {109, "OFSPLF", ""}, {111, "PYLONS", ""}, {114, "RADLNE", ""}, {125, "RECTRC", ""},
        {128, "RESARE", ""}, {158, "LNDMRK", "CATLMK"}, {164, "TSEZNE", ""}, {168, "UWTROC", ""},
        {176, "WRECKS", ""}, {194, "UNSARE", ""}, {200, "MORFAC", "CATMOR"},
    };
    for (const Row& row : rows) {
        const TPv50ClassInfo* info = Shipped().FindClass(row.code);
        // Stops the test here, since the next checks dereference the pointer.
        ASSERT_NE(info, nullptr) << row.code;
        EXPECT_EQ(info->Source, row.source) << row.code;
        EXPECT_EQ(info->ConditionAttr, row.condition) << row.code;
    }
    // For these codes only presence is required; their source and condition are left open.
    for (uint32_t code : {185u, 187u, 188u, 217u})
        EXPECT_NE(Shipped().FindClass(code), nullptr) << code;
}

TEST(Pv50Dictionary, SearchCategoriesMarkExactlyTheDangerAndCautionClasses) {
    // The danger codes are in hex and the cautions in decimal. 0x32 is 50 and 0xb0 is 176, which
    // are in both sets, so the two flags are independent bits and one class may carry both.
    std::set<uint32_t> dangers = {0x2c, 0x2d, 0x2e, 0x32, 0x51, 0x63, 0x67, 0x6d, 0x6f, 0xa8, 0xb0};
    std::set<uint32_t> cautions = {4,   23,  27,  29,  42,  43,  50,  52,  56,  57,  63,  72,  76,  77,
                                   101, 108, 125, 128, 148, 152, 155, 161, 163, 164, 167, 176, 193, 194};
    // Walking the classes rather than the sets also catches a class that carries a flag without
    // being listed.
    for (const auto& info : Shipped().Classes()) {
        EXPECT_EQ((info.Flags & kClassDanger) != 0, dangers.count(info.Code) == 1) << info.Code;
        EXPECT_EQ((info.Flags & kClassCaution) != 0, cautions.count(info.Code) == 1) << info.Code;
    }
    EXPECT_EQ(Shipped().FindClass(217)->Flags & kClassPickable, 0u) << "the legend is picked by its class only";
    EXPECT_NE(Shipped().FindClass(44)->Flags & kClassPickable, 0u);
}

TEST(Pv50Dictionary, AttributesAreStoredAsTheRulesReadThem) {
    struct Row {
        uint32_t code;
        const char* source;
        EGdbValueType type;
    } rows[] = {
        {3, "CATACH", EGdbValueType::List},   {12, "CATDPG", EGdbValueType::List},
        {43, "CATREA", EGdbValueType::List},  {57, "CATWRK", EGdbValueType::Code},
        {58, "LITCHR", EGdbValueType::Code},  {59, "COLOUR", EGdbValueType::List},
        {60, "COLPAT", EGdbValueType::List},  {66, "DRVAL1", EGdbValueType::Number},
        {69, "EXPSOU", EGdbValueType::Code},  {72, "SIGGRP", EGdbValueType::Text},
        {80, "OBJNAM", EGdbValueType::Text},  {84, "MARSYS", EGdbValueType::Code},
        {86, "SIGPER", EGdbValueType::Number}, {100, "SECTR1", EGdbValueType::Number},
        {102, "SIGSEQ", EGdbValueType::Text}, {105, "BOYSHP", EGdbValueType::Code},
        {113, "VALDCO", EGdbValueType::Number}, {116, "VALSOU", EGdbValueType::Number},
        {124, "WATLEV", EGdbValueType::Code}, {129, "", EGdbValueType::Text},
    };
    for (const Row& row : rows) {
        const TPv50AttrInfo* info = Shipped().FindAttr(row.code);
        ASSERT_NE(info, nullptr) << row.code;
        EXPECT_EQ(info->Source, row.source) << row.code;
        EXPECT_EQ(info->Type, row.type) << row.code;
    }
    // The arguments are the attribute code and then the value number. A number with no text, such
    // as 99 for attribute 57, gives an empty string rather than an error.
    EXPECT_EQ(Shipped().ValueText(57, 3), "distributed remains of wreck");
    EXPECT_EQ(Shipped().ValueText(43, 2), "anchoring prohibition area");
    EXPECT_EQ(Shipped().ValueText(3, 5), "quarantine anchorage");
    EXPECT_EQ(Shipped().ValueText(12, 4), "explosives dumping ground");
    EXPECT_EQ(Shipped().ValueText(57, 99), "");
}

TEST(Pv50Dictionary, EverySourceAcronymIsImportedIntoOneUnconditionedClass) {
    // Conditioned classes are left out of the count because they may share a source with a general
    // class. Two unconditioned classes for one source would leave the choice between them
    // ambiguous.
    std::map<std::string, int> unconditioned;
    for (const auto& info : Shipped().Classes())
        if (!info.Source.empty() && info.ConditionAttr.empty())
            ++unconditioned[info.Source];
    for (const auto& [source, count] : unconditioned)
        EXPECT_EQ(count, 1) << source;
    // Order matters to a caller that takes the first match: if the unconditioned class 84 came
    // first, it would accept a landmark before the CATLMK condition of 158 was looked at.
    auto landmarks = Shipped().ClassesForSource("LNDMRK");
    ASSERT_EQ(landmarks.size(), 2u);
    EXPECT_EQ(landmarks[0]->Code, 158) << "the conditioned class is tried first";
}

// Line numbers count from 1, and a duplicate is reported at its second definition. The last two
// errors concern the text as a whole and carry the label without a line number. Most bad records
// follow a valid CLASS line, so the lack of a class cannot be what gets them refused.
TEST(Pv50Dictionary, BadRecordsAreRefusedWithTheirLine) {
    struct Row {
        const char* name;
        const char* text;
        const char* error;
    } rows[] = {
        {"unknown keyword", "CLASS 1 A P 1 1 1 \"a\"\nFOO 1\n", "x:2: unknown record"},
        {"open quote", "CLASS 1 A P 1 1 1 \"a\n", "x:1: a text has no closing quote"},
        {"duplicate class", "CLASS 1 A P 1 1 1 \"a\"\nCLASS 1 B P 1 1 1 \"b\"\n", "x:2: class 1 is defined twice"},
        {"code too large", "CLASS 70000 A P 1 1 1 \"a\"\n", "x:1: bad class code"},
        {"bad geometry", "CLASS 1 A Q 1 1 1 \"a\"\n", "x:1: bad geometry"},
        {"value without attr", "CLASS 1 A P 1 1 1 \"a\"\nVALUE 3 1 \"x\"\n", "x:2: a VALUE record must follow"},
        {"bad type", "CLASS 1 A P 1 1 1 \"a\"\nATTR 3 X Z \"x\"\n", "x:2: bad attribute type"},
        {"default of nothing", "CLASS 1 A P 1 1 1 \"a\"\nDEFAULT 1 9 \"x\"\n", "x: DEFAULT names"},
        {"empty", "; nothing\n", "x: the dictionary defines no class"},
    };
    for (const Row& row : rows) {
        auto parsed = TPv50Dictionary::Parse("PV50", row.text, "x");
        ASSERT_FALSE(parsed) << row.name;
        // Only a part of the message has to match, so wording after the expected piece may change
        // freely.
        EXPECT_NE(parsed.ErrorMessage().find(row.error), std::string::npos) << row.name << ": " << parsed.ErrorMessage();
    }
}

TEST(Pv50Dictionary, TideDataLineIsAcceptedAndCommentsIgnored) {
    // The text mixes CRLF and LF line ends, and the TIDEDATA path contains blanks, so that record
    // cannot be checked by its number of fields. In the CLASS record, X/Y=3 carries the condition
    // value 3 and PLA sets all three geometry bits.
    auto parsed = TPv50Dictionary::Parse(
        "PV50", "; comment\r\nTIDEDATA /some where/file with blanks.tcd\nCLASS 7 X/Y=3 PLA 2 40 0x19 \"Seven\"\r\n", "x");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    const TPv50ClassInfo* info = parsed.Value()->FindClass(7);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ConditionValue, 3);
    EXPECT_EQ(info->Geometry, kGeometryPoint | kGeometryLine | kGeometryArea);
    // The flags field is read as hex because of its prefix: 0x19 is 16 + 8 + 1.
    EXPECT_EQ(info->Flags, 0x19u);
    EXPECT_EQ(info->Name, "Seven");
}

// Fuzz entry point: any text either parses or is refused, never crashes.
void FuzzDictionary(std::string_view text) {
    auto parsed = TPv50Dictionary::Parse("PV50", text, "fuzz");
    // Runs a lookup on whatever was built from the damaged text; whether class 1 exists does not
    // matter.
    if (parsed)
        (void)parsed.Value()->FindClass(1);
}

TEST(Pv50Dictionary, MutatedFilesNeverCrash) {
    const std::string text = ShippedText();
    // With a fixed seed the generator yields the same sequence on each run, so a failing round can
    // be repeated.
    std::mt19937 random(8);
    for (int round = 0; round < 200; ++round) {
        // Keeps a random prefix, which may end in the middle of a record and may be empty. The
        // loop below tests for empty text because its modulo would otherwise divide by zero.
        std::string mutated = text.substr(0, random() % text.size());
        for (int flips = 0; flips < 20 && !mutated.empty(); ++flips)
            mutated[random() % mutated.size()] = static_cast<char>(random());
        FuzzDictionary(mutated);
    }
}

}  // namespace
