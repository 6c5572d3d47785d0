// The sample generator writes exactly the bytes kept in tests/fixtures/golden:
// the age file and pages of the sample age in every engine version, the
// sample font and the sample device-mode record. Every class with a form has
// an object in the sample age, so every field the library writes is pinned
// here: a field lost from a class, a changed order or a changed header shows
// as a failure that names the file, the first differing offset and the
// object or header field it falls in.
//
// When a change of the sample age or of a written form is intended, rewrite
// the golden files with
//
//     make golden
//
// (it builds make-sample-age and runs `make-sample-age --golden
// tests/fixtures/golden`), read the difference and commit the new files.

#include "PageFile.h"
#include "SampleAge.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char* const kRegenerate
    = "If the change is intended, rewrite the golden files with `make golden` and commit them.";

std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> filesUnder(const fs::path& root)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

std::string hexByte(const std::vector<uint8_t>& bytes, size_t at)
{
    if (at >= bytes.size())
        return "none";
    char buf[8];
    snprintf(buf, sizeof(buf), "0x%02X", bytes[at]);
    return buf;
}

// The line that holds `offset`, for text files.
std::string lineAt(const std::vector<uint8_t>& bytes, size_t offset, size_t* number)
{
    size_t start = 0;
    *number = 1;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            start = i + 1;
            ++*number;
        }
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n')
        ++end;
    return std::string(bytes.begin() + long(start), bytes.begin() + long(end));
}

// Which object of a page differs first, in the golden page's order: the
// header's offsets move as soon as one record changes size, so the first
// differing byte alone seldom names the object at fault.
std::string firstDifferingObject(const PageFile& golden, const std::vector<uint8_t>& writtenBytes)
{
    std::unique_ptr<PageFile> written;
    try {
        written = std::make_unique<PageFile>(writtenBytes);
    } catch (const std::exception& e) {
        return "The written page does not decode: " + std::string(e.what()) + ".";
    }
    auto record = [](const PageFile& page, const PageFile::Key& key) {
        const auto begin = page.bytes().begin() + long(key.start);
        return std::vector<uint8_t>(begin, begin + long(key.length));
    };
    for (const PageFile::Key* key : golden.keysByOffset()) {
        const PageFile::Key* other = written->find(key->uoid.classNumber, key->uoid.name);
        if (!other)
            return "The first object that differs, " + DescribeKey(key->uoid)
                + ", is missing from the written page.";
        const std::vector<uint8_t> expected = record(golden, *key);
        const std::vector<uint8_t> actual = record(*written, *other);
        if (expected == actual)
            continue;
        const size_t at = size_t(
            std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first
            - expected.begin());
        return "The first object that differs is " + DescribeKey(key->uoid) + ", at byte "
            + std::to_string(at) + " of its record (golden record " + std::to_string(key->length)
            + " bytes, written " + std::to_string(other->length) + ").";
    }
    for (const PageFile::Key* key : written->keysByOffset())
        if (!golden.find(key->uoid.classNumber, key->uoid.name))
            return "The written page has an object the golden page lacks: " + DescribeKey(key->uoid)
                + ".";
    return "Every object's record is the same; the header or the keyed index differs.";
}

std::string describeDifference(const std::string& name, const std::vector<uint8_t>& golden,
    const std::vector<uint8_t>& written)
{
    const size_t at
        = size_t(std::mismatch(golden.begin(), golden.end(), written.begin(), written.end()).first
            - golden.begin());
    std::ostringstream out;
    out << name << " differs from its golden copy (golden " << golden.size() << " bytes, written "
        << written.size() << "). First difference at offset " << at << " (golden "
        << hexByte(golden, at) << ", written " << hexByte(written, at) << ")";
    const std::string extension = fs::path(name).extension().string();
    if (extension == ".prp") {
        try {
            const PageFile page(golden);
            out << ", in " << page.describe(at) << ". " << firstDifferingObject(page, written);
        } catch (const std::exception& e) {
            out << "; the golden page itself does not decode: " << e.what() << ".";
        }
    } else if (extension == ".age") {
        size_t line = 0;
        const std::string expected = lineAt(golden, at, &line);
        out << ", in line " << line << ": golden \"" << expected << "\", written \""
            << lineAt(written, at, &line) << "\".";
    } else {
        out << ".";
    }
    return out.str();
}

} // namespace

TEST(GoldenFilesTest, SampleGeneratorWritesTheGoldenBytes)
{
    const fs::path goldenRoot = KV_GOLDEN_DIR;
    ASSERT_TRUE(fs::is_directory(goldenRoot)) << goldenRoot << " is missing. " << kRegenerate;
    TempDir dir;
    WriteGoldenFiles(dir.path().string());

    const std::set<std::string> golden = filesUnder(goldenRoot);
    const std::set<std::string> written = filesUnder(dir.path());
    std::set<std::string> all = golden;
    all.insert(written.begin(), written.end());
    for (const std::string& name : all) {
        if (!golden.count(name)) {
            ADD_FAILURE() << name << " is written but has no golden copy. " << kRegenerate;
            continue;
        }
        if (!written.count(name)) {
            ADD_FAILURE() << name << " has a golden copy but is no longer written. " << kRegenerate;
            continue;
        }
        const std::vector<uint8_t> expected = readBytes(goldenRoot / name);
        const std::vector<uint8_t> actual = readBytes(dir.path() / name);
        if (expected != actual)
            ADD_FAILURE() << describeDifference(name, expected, actual) << "\n" << kRegenerate;
    }
}
