/*
 * Checks the GUI controls, dialogs and menus: class conversion, ownership of handlers and colour
 * schemes, flags, key lists, name limits and the refusal of bad input. Objects are filled through
 * their setters, written to a body and read back by class index, or filled from PRC text, with a
 * resource manager passed to each of these steps. Handlers and colour schemes are handed over as
 * raw pointers that the control or menu then owns. Bad input is matched by a piece of its error
 * message, so each case has to fail for the intended reason.
 */
#include "ObjectRoundTrip.h"

#include "Objects/GUI/pfGUIButtonMod.h"
#include "Objects/GUI/pfGUICheckBoxCtrl.h"
#include "Objects/GUI/pfGUICloseDlgProc.h"
#include "Objects/GUI/pfGUIConsoleCmdProc.h"
#include "Objects/GUI/pfGUIDragBarCtrl.h"
#include "Objects/GUI/pfGUIDynDisplayCtrl.h"
#include "Objects/GUI/pfGUIEditBoxMod.h"
#include "Objects/GUI/pfGUIKnobCtrl.h"
#include "Objects/GUI/pfGUIMenuItem.h"
#include "Objects/GUI/pfGUIPopUpMenu.h"
#include "Objects/GUI/pfGUIProgressCtrl.h"
#include "Objects/GUI/pfGUIPythonScriptProc.h"
#include "Objects/GUI/pfGUIRadioGroupCtrl.h"
#include "Objects/GUI/pfGUISkin.h"
#include "Objects/GUI/pfGUITextBoxMod.h"
#include "Objects/GUI/pfGUIUpDownPairMod.h"

#include <cstring>

using namespace kvtest;

TEST(GUITest, ControlsAreControlsAndConvertAlongTheirHierarchy)
{
    for (short idx :
        { 98, 161, 163, 165, 170, 171, 172, 175, 177, 185, 186, 187, 189, 238, 268, 282 }) {
        std::unique_ptr<plCreatable> ctl(plFactory::Create(idx));
        ASSERT_NE(ctl, nullptr) << idx;
        EXPECT_NE(pfGUIControlMod::Convert(ctl.get(), true), nullptr) << idx;
        // Neither 30 nor 40 is in the list of created classes, so ClassInstance has to answer for
        // base classes as well as for the object's own index.
        EXPECT_TRUE(ctl->ClassInstance(30)) << idx;
        EXPECT_TRUE(ctl->ClassInstance(40)) << idx;
    }
    pfGUIMenuItem item;
    EXPECT_EQ(pfGUIButtonMod::Convert(&item), &item);
    pfGUIPopUpMenu menu;
    // A popup menu is a dialog and not a control, so code that handles controls must not expect to
    // receive menus.
    EXPECT_EQ(pfGUIDialogMod::Convert(&menu), &menu);
    EXPECT_EQ(pfGUIControlMod::Convert(&menu, true), nullptr);
    pfGUISkin skin;
    EXPECT_EQ(pfGUIControlMod::Convert(&skin, true), nullptr);
    EXPECT_FALSE(skin.ClassInstance(40));
    // 0xB0 is 176, the index the list above leaves out between 175 and 177. The factory answers
    // null for it instead of creating an object.
    EXPECT_EQ(plFactory::Create(0xB0), nullptr); // the value-control base
}

TEST(GUITest, ControlOwnsItsHandlerAndColorScheme)
{
    pfGUIButtonMod button;
    // The control takes over each pointer passed in, which is why the test deletes none of them,
    // even those replaced on the next line.
    button.setHandler(new pfGUIPythonScriptProc);
    button.setHandler(new pfGUICloseDlgProc);
    EXPECT_EQ(button.fHandler->getType(), pfGUICtrlProcWriteableObject::kCloseDlg);
    // A setter that deleted the old handler without comparing pointers first would leave fHandler
    // pointing at freed memory here.
    button.setHandler(button.fHandler); // the same handler again is kept
    ASSERT_NE(button.fHandler, nullptr);
    button.setHandler(nullptr);
    EXPECT_EQ(button.fHandler, nullptr);
    // The object is of the base class and only its type value says console command. That mismatch
    // is what the read-back below depends on.
    button.setHandler(new pfGUICtrlProcWriteableObject); // set up as Pagewright does
    button.fHandler->setType(pfGUICtrlProcWriteableObject::kConsoleCmd);

    button.setColorScheme(new pfGUIColorScheme);
    button.setColorScheme(new pfGUIColorScheme);
    button.fColorScheme->fFontSize = 20;
    EXPECT_EQ(button.fColorScheme->getFontFace(), "Times New Roman");
    button.setSoundIndices({ 4, 5 });
    EXPECT_EQ(button.fSoundIndices, (std::vector<int32_t> { 4, 5 }));

    // A plain handler given the console type reads back as a console
    // command with no command.
    plResManager mgr;
    std::vector<uint8_t> body = bodyOf(&button, mgr);
    // The reader chooses the handler's class from the stored type, so the base object written here
    // returns as a pfGUIConsoleCmdProc.
    std::unique_ptr<plCreatable> copy = readBody(161, body, mgr);
    auto* read = pfGUIButtonMod::Convert(copy.get());
    ASSERT_NE(dynamic_cast<pfGUIConsoleCmdProc*>(read->fHandler), nullptr);
    EXPECT_EQ(static_cast<pfGUIConsoleCmdProc*>(read->fHandler)->getCommand(), "");
    EXPECT_EQ(read->fColorScheme->fFontSize, 20);

    // A parse replaces handler and scheme whole; without a <ColorScheme>
    // the control has none.
    button.init("Button");
    // Type 1 in the text creates a console command handler. The font size 20 scheme set earlier
    // must be gone afterwards, not merged with the parsed content.
    parseInto(
        &button, "<pfGUIButtonMod><Handler Type=\"1\" Command=\"Go\"/></pfGUIButtonMod>", mgr);
    auto* cmd = dynamic_cast<pfGUIConsoleCmdProc*>(button.fHandler);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->getCommand(), "Go");
    EXPECT_EQ(button.fColorScheme, nullptr);
}

TEST(GUITest, ControlFlagsKeepEveryBit)
{
    pfGUIKnobCtrl knob;
    // Flags set through getFlags() show up in fModFlags: kIntangible is bit 2 and
    // kTriggerOnlyOnMouseUp is bit 35. Bit 17 is set and cleared again to show that clearing one
    // flag leaves its neighbours alone. Bit 35 is past the first 32, so a round trip that kept a
    // single 32-bit word would lose it.
    knob.getFlags().set(pfGUIControlMod::kIntangible);
    knob.getFlags().set(17);
    knob.getFlags().set(pfGUIKnobCtrl::kTriggerOnlyOnMouseUp);
    knob.getFlags().set(17, false);
    EXPECT_TRUE(knob.fModFlags.get(2));
    EXPECT_FALSE(knob.fModFlags.get(17));
    EXPECT_TRUE(knob.fModFlags.get(35));
    plResManager mgr;
    expectRoundTrips(&knob, mgr);
}

TEST(GUITest, KeyAndListAccessorsFollowTheRules)
{
    plResManager mgr;
    // Both keys have the same location and type and differ only in name, so a setter that stored
    // into the wrong field would still be noticed.
    plKey a = mgr.resolveUoid(plUoid(plLocation(6, 0), 0xA1, "A"));
    plKey b = mgr.resolveUoid(plUoid(plLocation(6, 0), 0xA1, "B"));
    pfGUIButtonMod button;
    button.addAnimationKey(a);
    button.addAnimationKey(b);
    button.addMouseOverKey(b);
    EXPECT_EQ(button.fAnimationKeys, (std::vector<plKey> { a, b }));
    button.clearAnimationKeys();
    button.clearMouseOverKeys();
    EXPECT_TRUE(button.fAnimationKeys.empty() && button.fMouseOverKeys.empty());
    button.setDraggable(a);
    EXPECT_EQ(button.getDraggable(), a);

    pfGUIControlMod ctl;
    ctl.setDynTextMap(a);
    ctl.setDynTextLayer(b);
    ctl.setProxy(a);
    ctl.setSkin(b);
    EXPECT_EQ(ctl.getDynTextMap(), a);
    EXPECT_EQ(ctl.getDynTextLayer(), b);
    EXPECT_EQ(ctl.getProxy(), a);
    EXPECT_EQ(ctl.getSkin(), b);
    ctl.setSkin(plKey());
    EXPECT_FALSE(ctl.getSkin().exists());

    // The three lists are independent: clearing the text maps must leave the layers and materials
    // as they were.
    pfGUIDynDisplayCtrl display;
    display.addTextMap(a);
    display.addLayer(b);
    display.addMaterial(a);
    display.clearTextMaps();
    EXPECT_TRUE(display.fTextMaps.empty());
    EXPECT_EQ(display.fLayers, std::vector<plKey> { b });
    EXPECT_EQ(display.fMaterials, std::vector<plKey> { a });
    pfGUIRadioGroupCtrl radio;
    EXPECT_EQ(radio.fDefaultValue, -1);
    radio.addControl(a);
    radio.clearControls();
    EXPECT_TRUE(radio.fControls.empty());
    pfGUIUpDownPairMod pair;
    pair.setUpControl(a);
    pair.setDownControl(b);
    EXPECT_EQ(pair.getUpControl(), a);
    EXPECT_EQ(pair.getDownControl(), b);
    pfGUITextBoxMod text;
    text.fText = "t";
    text.fLocalizationPath = "p";
    EXPECT_EQ(text.getText(), "t");
    EXPECT_EQ(text.getLocalizationPath(), "p");
    pfGUIKnobCtrl knob;
    knob.fAnimName = "k";
    EXPECT_EQ(knob.getAnimName(), "k");
    pfGUICheckBoxCtrl check;
    check.addAnimKey(a);
    check.clearAnimKeys();
    EXPECT_TRUE(check.fAnimKeys.empty());
    pfGUIProgressCtrl progress;
    progress.addAnimKey(b);
    EXPECT_EQ(progress.fAnimKeys, std::vector<plKey> { b });
}

TEST(GUITest, DialogNameStaysWithinItsField)
{
    pfGUIDialogMod dialog;
    EXPECT_EQ(dialog.getName(), "");
    // 200 characters are cut to 127, which leaves the last byte of the 128-byte field for the
    // terminator.
    std::string longName(200, 'x');
    dialog.setName(longName.c_str());
    EXPECT_EQ(dialog.getName().len(), 127u);
    // A name written straight into the field without a terminator is read
    // no further than the field.
    std::memset(dialog.fName, 'y', sizeof(dialog.fName));
    EXPECT_EQ(dialog.getName().len(), 127u);
    // The cut does not split a character.
    std::string wide;
    // Each of these characters takes two bytes in UTF-8, so 64 of them make 128 bytes. A plain cut
    // at 127 would keep half of the last one; the name drops back to 63 whole characters, 126
    // bytes.
    for (int i = 0; i < 64; ++i)
        wide += "\xC3\xA9";
    dialog.setName(wide.c_str());
    EXPECT_EQ(dialog.getName().len(), 126u);

    plResManager mgr;
    Bytes body;
    // The stored length of 128 is one above the limit. All 128 bytes are really there, so the
    // refusal comes from the length and not from running out of data.
    body.u32(0).u16(0).u16(0).u32(0).u8(0).u16(128).zeros(128);
    expectReadFails(152, body.data, mgr, "longer than 127");
    dialog.init("Dialog");
    // Unlike setName, which shortens a long name, reading and parsing refuse it, so a name from a
    // file is not altered silently.
    expectParseFails(&dialog,
        ("<pfGUIDialogMod><DialogName Name=\"" + longName + "\"/></pfGUIDialogMod>").c_str(), mgr,
        "127");
}

TEST(GUITest, MenuItemsOwnTheirHandlers)
{
    pfGUIPopUpMenu menu;
    // A null handler is allowed. For the other items the menu takes over the pointer it is given.
    menu.addItem("(New Item)", nullptr, plKey(), 0.0f);
    menu.addItem("Quit", new pfGUICloseDlgProc, plKey(), 1.0f);
    menu.addItem("Run", new pfGUIConsoleCmdProc, plKey(), 2.0f);
    ASSERT_EQ(menu.getNumItems(), 3u);
    pfGUIPopUpMenu::pfMenuItem& item = menu.getItem(0);
    // The handler is a plain pointer field, so whoever swaps it directly must delete the old one
    // first or it leaks. For this item it is null, and deleting null does nothing.
    delete item.fHandler; // as Pagewright's item dialog does
    item.fHandler = new pfGUIPythonScriptProc;
    item.fName = "Script";
    // Later items move down: "Run" goes from index 2 to 1. Index 2 then equals the item count and
    // is out of range, so both calls below throw.
    menu.delItem(1);
    ASSERT_EQ(menu.getNumItems(), 2u);
    EXPECT_EQ(menu.getItem(0).fName, "Script");
    EXPECT_EQ(menu.getItem(1).fName, "Run");
    EXPECT_THROW(menu.getItem(2), hsBadParamException);
    EXPECT_THROW(menu.delItem(2), hsBadParamException);

    plResManager mgr;
    expectRoundTrips(&menu, mgr);
    expectTruncationsFail(&menu, mgr);

    menu.init("Menu");
    expectParseFails(&menu,
        "<pfGUIPopUpMenu><MenuItems><MenuItem Name=\"a\"><Handler Type=\"9\"/></MenuItem>"
        "</MenuItems></pfGUIPopUpMenu>",
        mgr, "handler type 9");
    // Type 3 is a known handler type but takes no command, so the stray attribute is reported and
    // not ignored.
    expectParseFails(&menu,
        "<pfGUIPopUpMenu><MenuItems><MenuItem><Handler Type=\"3\" Command=\"x\"/></MenuItem>"
        "</MenuItems></pfGUIPopUpMenu>",
        mgr, "Command");
    // Both refused parses named a single new item; the two old items must still be there.
    EXPECT_EQ(menu.getNumItems(), 2u);
}

TEST(GUITest, BadBodiesFailWithoutAllocating)
{
    plResManager mgr;
    // Synched part and single-modifier part, then the control fields.
    auto controlHead = [] {
        Bytes b;
        b.u32(0).u16(0).u16(0).u32(0).u8(0);
        return b;
    };
    Bytes hugeSounds = controlHead();
    // The body ends right after the count. At four bytes per index, 0x40000000 entries would need
    // 4 GiB, so the count has to be checked against the data before the list is sized.
    hugeSounds.u32(0).u8(1).u32(0x40000000);
    expectReadFails(163, hugeSounds.data, mgr, "SoundIndices");
    Bytes badHandler = controlHead();
    // Here the sound count is 0, which takes the read past the list that stopped the previous case
    // and on to the handler type, 77.
    badHandler.u32(0).u8(1).u32(0).u8(0).u8(0).u8(0).u8(0).u32(77);
    expectReadFails(163, badHandler.data, mgr, "handler type 77");

    // A menu: the dialog part (name, fields, scheme), the menu fields, then
    // a huge item count.
    pfGUIPopUpMenu empty;
    // Starting from a body the writer produced avoids building the dialog part by hand. Its last
    // four bytes are replaced by a count of 0x20000000 with no items behind it.
    std::vector<uint8_t> body = bodyOf(&empty, mgr);
    body.resize(body.size() - 4);
    Bytes tail;
    tail.u32(0x20000000);
    body.insert(body.end(), tail.data.begin(), tail.data.end());
    expectReadFails(281, body, mgr, "menu item");
}
