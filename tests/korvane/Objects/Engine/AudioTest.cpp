/*
 * Checks how the audio classes convert to one another, how their setters and getters treat keys
 * and lists, and how a sound reacts to PRC text it can't accept. Sounds are made either through
 * the factory by class index or directly as locals, and keys come from a resource manager that
 * lives as long as the test. The parse cases share one sound, so a change left by any refused
 * parse carries through to the final check.
 */
#include "ObjectRoundTrip.h"

#include "Objects/Audio/pl2WayWinAudible.h"
#include "Objects/Audio/plAudibleNull.h"
#include "Objects/Audio/plSoundBuffer.h"
#include "Objects/Audio/plWin32LinkSound.h"
#include "Objects/Audio/plWin32StaticSound.h"
#include "Objects/Audio/plWin32StreamingSound.h"

using namespace kvtest;

TEST(AudioTest, ClassesConvertAlongTheirHierarchy)
{
    // A failed creation ends the test at the assertion, before the conversions could use a null
    // pointer; the index in the message tells which class failed.
    for (short idx : { 132, 141, 150 }) {
        std::unique_ptr<plCreatable> sound(plFactory::Create(idx));
        ASSERT_NE(sound, nullptr) << idx;
        EXPECT_NE(plWin32Sound::Convert(sound.get(), true), nullptr) << idx;
        EXPECT_NE(plSound::Convert(sound.get(), true), nullptr) << idx;
        EXPECT_NE(plSynchedObject::Convert(sound.get(), true), nullptr) << idx;
    }
    // Conversion works from a derived class to its base, not the other way: a plain plSound is no
    // plWin32Sound. A mismatch gives null both with and without the second argument.
    plSound plain;
    EXPECT_EQ(plWin32Sound::Convert(&plain, true), nullptr);
    pl2WayWinAudible twoWay;
    EXPECT_EQ(plWinAudible::Convert(&twoWay), &twoWay);
    EXPECT_EQ(plSynchedObject::Convert(&twoWay), nullptr);
    plAudibleNull null;
    EXPECT_EQ(plWinAudible::Convert(&null), nullptr);
    plSoundBuffer buffer;
    EXPECT_EQ(plSound::Convert(&buffer, true), nullptr);
    EXPECT_STREQ(twoWay.ClassName(), "pl2WayWinAudible");
}

TEST(AudioTest, AccessorsFollowTheKeyAndListRules)
{
    plResManager mgr;
    // Keys are enough for these accessors; no object is loaded or added behind them.
    plKey buf = mgr.resolveUoid(plUoid(plLocation(3, 0), 41, "Buffer"));
    plKey region = mgr.resolveUoid(plUoid(plLocation(3, 0), 0xE3, "Region"));
    plWin32StaticSound sound;
    sound.setDataBuffer(buf);
    sound.setSoftRegion(region);
    sound.setSoftOcclusionRegion(region);
    EXPECT_EQ(sound.getDataBuffer(), buf);
    EXPECT_EQ(sound.getSoftRegion(), region);
    EXPECT_EQ(sound.getSoftOcclusionRegion(), region);
    // Setting an empty key is how a reference is removed, and exists() then reports false.
    sound.setSoftRegion(plKey());
    EXPECT_FALSE(sound.getSoftRegion().exists());
    sound.fSubtitleId = "Sub";
    EXPECT_EQ(sound.getSubtitleId(), "Sub");

    // EAX: enable only sets the flag.
    plEAXSourceSettings* eax = &sound.fEAXSettings;
    // Set before the toggling so that the last check can show that disabling keeps the stored
    // values.
    eax->fRoom = -10;
    eax->enable(true);
    EXPECT_TRUE(eax->fEnabled);
    eax->enable(false);
    EXPECT_FALSE(eax->fEnabled);
    EXPECT_EQ(eax->fRoom, -10);

    plWinAudible audible;
    // The list keeps the order of adding. The two keys have different class types, 41 and 0xE3,
    // and both are accepted.
    audible.addSound(buf);
    audible.addSound(region);
    EXPECT_EQ(audible.fSounds, (std::vector<plKey> { buf, region }));
    audible.clearSounds();
    EXPECT_TRUE(audible.fSounds.empty());
    audible.setSceneNode(buf);
    EXPECT_EQ(audible.getSceneNode(), buf);

    plSoundBuffer buffer;
    buffer.fFileName = "a.ogg";
    EXPECT_EQ(buffer.getFileName(), "a.ogg");
}

TEST(AudioTest, BadPrcIsRefusedWhole)
{
    plResManager mgr;
    plWin32Sound sound;
    sound.init("Waves");
    sound.fChannel = plWin32Sound::kRightChannel;
    sound.fEAXSettings.fRoom = 5;
    // Each case pairs a bad document with the word its error message must contain, so a parse that
    // fails for some unrelated reason does not pass.
    const struct {
        const char* text;
        const char* needle;
    } cases[] = {
        { "<plWin32Sound><Win32Params Channel=\"-1\"/></plWin32Sound>", "Channel" },
        { "<plWin32Sound><EAXSettings Room=\"40000\"/></plWin32Sound>", "Room" },
        { "<plWin32Sound><SoundParams Volume=\"1\"/></plWin32Sound>", "Volume" },
        { "<plWin32Sound><SoundParams><DataBuffer><plKey/><plKey/></DataBuffer></SoundParams>"
          "</plWin32Sound>",
            "DataBuffer" },
        { "<plWin32Sound><Extra/></plWin32Sound>", "Extra" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectParseFails(&sound, c.text, mgr, c.needle);
    }
    // The second case tries to set Room itself, to 40000, which is above the signed 16-bit maximum
    // of 32767. Seeing 5 here means that neither this case nor the others changed it.
    EXPECT_EQ(sound.fEAXSettings.fRoom, 5);
}
