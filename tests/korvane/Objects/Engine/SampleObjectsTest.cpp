// Every audio, modifier, Python and GUI object of the sample age: read
// back from its page as a modelled object, it round-trips in binary and
// PRC, and every truncation of its body fails cleanly.
#include "ObjectRoundTrip.h"

#include "SampleAge.h"
#include "TempDir.h"

#include <map>
#include <set>

using namespace kvtest;

namespace {

const short kSampleClasses[] = {
    // audio
    18,
    19,
    20,
    83,
    41,
    72,
    73,
    132,
    141,
    150,
    // modifiers and detectors
    36,
    43,
    44,
    61,
    119,
    168,
    193,
    203,
    211,
    213,
    214,
    243,
    252,
    290,
    303,
    // Python
    162,
    // GUI
    98,
    152,
    161,
    163,
    165,
    170,
    171,
    172,
    175,
    177,
    185,
    186,
    187,
    189,
    198,
    238,
    268,
    281,
    282,
};

} // namespace

TEST(SampleObjectsTest, EveryObjectReadsBackAndRoundTrips)
{
    TempDir dir;
    for (PlasmaVer ver : { PlasmaVer(PlasmaVer::PotS), PlasmaVer(PlasmaVer::MOUL) }) {
        SCOPED_TRACE(uint32_t(ver));
        std::vector<std::string> paths = WriteSampleAge(dir.path().string(), ver);
        plResManager mgr;
        for (size_t i = 1; i < paths.size(); ++i)
            mgr.ReadPage(paths[i].c_str());
        std::map<short, size_t> seen;
        for (const plLocation& loc : mgr.getLocations()) {
            for (short cls : kSampleClasses) {
                for (const plKey& key : mgr.getKeys(loc, cls)) {
                    hsKeyedObject* obj = mgr.getObject(key);
                    ASSERT_NE(obj, nullptr) << key.toString().c_str();
                    EXPECT_FALSE(obj->isStub()) << key.toString().c_str();
                    EXPECT_EQ(obj->ClassIndex(), cls);
                    expectRoundTrips(obj, mgr);
                    expectTruncationsFail(obj, mgr);
                    ++seen[cls];
                }
            }
        }
        for (short cls : kSampleClasses)
            EXPECT_GT(seen[cls], 0u) << "no sample object of class " << cls;
    }
}
