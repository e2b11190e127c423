// PICTURES.INF: the text files and pictures listed for chart objects, in the profile form.
//
//   [DIRECTORIES]
//   PICTDIR=<prefix of the picture files>
//   TEXTDIR=<prefix of the text files>
//   [<picture key of an object>]
//   <any key>=<text file>,<picture file>
//
// Each directory is a prefix: the file name is appended as it stands, without a separator. Each
// key of an object's section is one entry: the text file before the first comma, the picture
// file (a BMP) after it; blanks around either are ignored and either may be empty or absent (no
// comma: a text only). A missing or unreadable file reads as empty, so that nothing is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Opened by its plain name: the profile functions look for it in the working directory.
inline constexpr const char* kPicturesInfName = "PICTURES.INF";

struct TPictureDirectories {
    std::string pictures; // PICTDIR
    std::string texts;    // TEXTDIR
};

struct TPictureEntry {
    std::string textFile;    // empty: no text
    std::string pictureFile; // empty: no picture
};

// The directories of [DIRECTORIES] (each cut to 260 characters; empty when missing).
TPictureDirectories ReadPictureDirectories(const char* fileName = kPicturesInfName);
// The key names of a section in file order (the list cut to 512 characters); empty when the
// section is missing.
std::vector<std::string> ReadPictureKeys(const std::string& section, const char* fileName = kPicturesInfName);
// A key's value in a section (cut to 520 characters); empty when missing.
std::string ReadPictureValue(const std::string& section, const std::string& key,
                             const char* fileName = kPicturesInfName);
// An entry's value taken apart at its first comma, each part without its surrounding blanks.
TPictureEntry SplitPictureEntry(std::string_view value);
