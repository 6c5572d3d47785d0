// Damaged vault files, saved states and descriptor files: whatever the
// damage, reading fails with an hsException or succeeds, and never reads out
// of bounds (these tests also run under AddressSanitizer).
#include "Debug/hsExceptions.h"
#include "SDL/plNetGameServerState.h"
#include "SDL/plSDLMgr.h"
#include "SampleGame.h"
#include "Stream/hsRAMStream.h"
#include "TempDir.h"
#include "Vault/plVaultStore.h"

#include <gtest/gtest.h>
#include <random>

namespace {
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::string text = TempDir::read(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Flips, overwrites, inserts or cuts a few bytes.
std::vector<uint8_t> damage(std::vector<uint8_t> bytes, std::mt19937& random)
{
    std::uniform_int_distribution<int> edits(1, 4);
    // A cut at position 0 empties the buffer, and the loop must stop then: size() - 1 would wrap
    // round to a huge value and the next edit would index outside the vector.
    for (int n = edits(random); n > 0 && !bytes.empty(); --n) {
        size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random);
        switch (random() % 4) {
        case 0:
            // Flips one bit, so that counts and type codes also turn into near neighbours of their
            // good values.
            bytes[at] ^= uint8_t(1u << (random() % 8));
            break;
        case 1:
            bytes[at] = uint8_t(random() % 2 ? 0xFF : 0x00);
            break;
        case 2:
            // Moves everything behind it up by one byte, which puts the later fields out of step
            // with what the reader expects.
            bytes.insert(bytes.begin() + at, uint8_t(random()));
            break;
        default:
            // Drops the byte at this position and all after it, as a file cut short would.
            bytes.resize(at);
            break;
        }
    }
    return bytes;
}

// Runs read on 1500 damaged copies, each made afresh from the good bytes so that damage does not
// pile up. The fixed seed makes a failing run repeatable. An exception that is not an hsException
// is not caught here and fails the test, so a failed huge allocation would show up too.
template <class Read>
void survivesDamage(const std::vector<uint8_t>& good, unsigned seed, Read read)
{
    std::mt19937 random(seed);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bad = damage(good, random);
        try {
            read(bad);
        } catch (const hsException&) {
            // A clear error is what damaged data gives.
        }
    }
}
}

TEST(CorruptInput, DamagedVaultFilesNeverReadOutOfBounds)
{
    TempDir dir;
    SampleGame::Write(dir.path().string());
    survivesDamage(fileBytes(dir.file("sav/vault.dat")), 1, [](const std::vector<uint8_t>& bytes) {
        hsRAMStream S;
        S.copyFrom(bytes.data(), bytes.size());
        plVaultStore store;
        store.read(&S);
    });
}

TEST(CorruptInput, DamagedSavedStatesNeverReadOutOfBounds)
{
    TempDir dir;
    SampleGame::Write(dir.path().string());
    survivesDamage(fileBytes(dir.file("sav/4D7946/current/Harbor_1.sav")), 2,
        [](const std::vector<uint8_t>& bytes) {
            hsRAMStream S(PlasmaVer::PotS);
            S.copyFrom(bytes.data(), bytes.size());
            plNetGameServerState state;
            state.read(&S);
        });
}

TEST(CorruptInput, DamagedDescriptorFilesNeverReadOutOfBounds)
{
    std::string text
        = SampleGame::DescriptorText("AllTypes.sdl") + SampleGame::DescriptorText("Lamp.sdl");
    survivesDamage(
        std::vector<uint8_t>(text.begin(), text.end()), 3, [](const std::vector<uint8_t>& bytes) {
            // A new manager for each copy: descriptors accepted from one round would otherwise
            // make the next fail as already loaded, before the damaged part was reached.
            plSDLMgr mgr;
            mgr.ParseDescriptors(std::string(bytes.begin(), bytes.end()), "damaged.sdl");
        });
}

TEST(CorruptInput, DamagedSDLBlobsNeverReadOutOfBounds)
{
    plSDLMgr mgr;
    SampleGame::LoadDescriptors(mgr);
    plStateDataRecord record;
    record.setDescriptor(mgr.GetDescriptor("AllTypes"));
    SampleGame::FillAllTypes(record);
    // The lambda shares the one manager by reference, which is fine because the rounds just look
    // descriptors up in it.
    survivesDamage(SampleGame::MakeBlob(record).bytes(), 4, [&](const std::vector<uint8_t>& bytes) {
        hsRAMStream S(PlasmaVer::PotS);
        S.copyFrom(bytes.data(), bytes.size());
        plString name;
        int version;
        plStateDataRecord::ReadStreamHeader(&S, name, version, nullptr);
        // Damage to the header can change the name or version. An unknown pair ends the round; one
        // that names another loaded descriptor is followed, so the body is then read against a
        // layout it was not written for.
        plStateDescriptor* desc = mgr.GetDescriptor(name, version);
        if (!desc)
            return;
        plStateDataRecord back;
        back.setDescriptor(desc);
        back.read(&S, nullptr);
    });
}
