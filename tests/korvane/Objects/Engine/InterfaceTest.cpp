/*
 * Writes the audio and simulation interfaces of a scene object to a body and reads them back, both
 * with their keys set and with a key left empty. The truncation checks run once the keys are in
 * place, so that cuts inside the key data are covered too.
 */
#include "ObjectRoundTrip.h"

#include "Objects/Scene/plAudioInterface.h"
#include "Objects/Scene/plSimulationInterface.h"

using namespace kvtest;

TEST(InterfaceTest, AudioAndSimulationInterfacesRoundTrip)
{
    plResManager mgr;
    const plLocation loc(3, 0);
    plKey owner = mgr.resolveUoid(plUoid(loc, 1, "Rock"));
    plKey audible = mgr.resolveUoid(plUoid(loc, 20, "Rock Audible"));
    plKey physical = mgr.resolveUoid(plUoid(loc, 63, "Rock Physical"));

    plAudioInterface audio;
    EXPECT_NE(plObjInterface::Convert(&audio), nullptr);
    // Sharing the plObjInterface base doesn't make one kind of interface convertible to the other.
    EXPECT_EQ(plSimulationInterface::Convert(&audio), nullptr);
    // First pass with nothing set: missing keys must be written and read back as missing.
    expectRoundTrips(&audio, mgr);
    audio.setOwner(owner);
    audio.setAudible(audible);
    audio.fProps.set(plAudioInterface::kDisable);
    EXPECT_EQ(audio.getAudible(), audible);
    expectRoundTrips(&audio, mgr);
    expectTruncationsFail(&audio, mgr);

    plSimulationInterface sim;
    sim.setOwner(owner);
    sim.setPhysical(physical);
    sim.fProps.set(plSimulationInterface::kAvAnimPushable);
    sim.fProps.set(plSimulationInterface::kPinned);
    expectRoundTrips(&sim, mgr);
    expectTruncationsFail(&sim, mgr);
    // Removing the physical while the owner and flags stay set checks an empty key in the middle
    // of an otherwise filled interface.
    sim.setPhysical(plKey());
    EXPECT_FALSE(sim.getPhysical().exists());
    expectRoundTrips(&sim, mgr);
}
