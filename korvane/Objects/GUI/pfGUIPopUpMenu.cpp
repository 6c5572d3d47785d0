/*
 * Loads and saves a pop-up menu and manages its items. The binary form is the dialog's data, the
 * menu's plain fields and then a counted list of items, and read must follow write step by step.
 * Both loaders collect items in a local vector and move it into the menu once it is complete, so a
 * failure while parsing items leaves the old ones in place. Items own their handlers through raw
 * pointers, which the move operations must keep single-owned.
 */
#include "Objects/GUI/pfGUIPopUpMenu.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

#include <utility>

KV_REGISTER_CREATABLE(pfGUIPopUpMenu);

pfGUIPopUpMenu::pfMenuItem::pfMenuItem(pfMenuItem&& other) noexcept
    : fName(std::move(other.fName))
    , fHandler(other.fHandler)
    , fSubMenu(std::move(other.fSubMenu))
    , fYOffsetToNext(other.fYOffsetToNext)
{
    // Without this both items would delete the same handler.
    other.fHandler = nullptr;
}

pfGUIPopUpMenu::pfMenuItem& pfGUIPopUpMenu::pfMenuItem::operator=(pfMenuItem&& other) noexcept
{
    if (this != &other) {
        fName = std::move(other.fName);
        // Swapping leaves the old handler with the other item, whose destructor frees it, so it is
        // neither leaked nor deleted twice.
        std::swap(fHandler, other.fHandler);
        fSubMenu = std::move(other.fSubMenu);
        fYOffsetToNext = other.fYOffsetToNext;
    }
    return *this;
}

pfGUIPopUpMenu::pfMenuItem& pfGUIPopUpMenu::getItem(size_t index)
{
    if (index >= fMenuItems.size())
        throw hsBadParamException(__FILE__, __LINE__, "Menu item index out of range");
    return fMenuItems[index];
}

const pfGUIPopUpMenu::pfMenuItem& pfGUIPopUpMenu::getItem(size_t index) const
{
    // Shares the range check; the cast is harmless because the other overload changes nothing.
    return const_cast<pfGUIPopUpMenu*>(this)->getItem(index);
}

void pfGUIPopUpMenu::addItem(
    const plString& name, pfGUICtrlProcWriteableObject* handler, plKey subMenu, float yOffsetToNext)
{
    pfMenuItem item;
    item.fName = name;
    // From here the item owns the handler and frees it if push_back throws.
    item.fHandler = handler;
    item.fSubMenu = subMenu;
    item.fYOffsetToNext = yOffsetToNext;
    fMenuItems.push_back(std::move(item));
}

void pfGUIPopUpMenu::delItem(size_t index)
{
    if (index >= fMenuItems.size())
        throw hsBadParamException(__FILE__, __LINE__, "Menu item index out of range");
    // The later items move down one place, and the swaps in the move assignment carry the removed
    // handler to the last slot. With handlers A, B, C and index 0 the slots become B, C, A, and
    // destroying the last one frees A.
    fMenuItems.erase(fMenuItems.begin() + index);
}

void pfGUIPopUpMenu::read(hsStream* S, plResManager* mgr)
{
    pfGUIDialogMod::read(S, mgr);
    // Visits only the menu's own fields; the dialog's were read by the call above.
    plReadFields(S, mgr, *this);
    uint32_t count = S->readInt();
    // An item takes at least its name length, handler type, key marker and
    // offset: 11 bytes.
    S->checkCount(count, 11, "menu item");
    std::vector<pfMenuItem> items;
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        pfMenuItem item;
        item.fName = S->readSafeStr();
        // Stored in the item at once, so the handler is freed if reading the key or the offset
        // throws.
        item.fHandler = pfGUICtrlProcWriteableObject::Read(S);
        item.fSubMenu = mgr->readKey(S);
        item.fYOffsetToNext = S->readFloat();
        items.push_back(std::move(item));
    }
    // The menu's previous items and their handlers are freed here.
    fMenuItems = std::move(items);
}

void pfGUIPopUpMenu::write(hsStream* S, plResManager* mgr) const
{
    pfGUIDialogMod::write(S, mgr);
    plWriteFields(S, mgr, *this);
    S->writeInt(uint32_t(fMenuItems.size()));
    for (const pfMenuItem& item : fMenuItems) {
        S->writeSafeStr(item.fName);
        pfGUICtrlProcWriteableObject::Write(S, item.fHandler);
        mgr->writeKey(S, item.fSubMenu);
        S->writeFloat(item.fYOffsetToNext);
    }
}

void pfGUIPopUpMenu::IPrcWrite(pfPrcHelper* prc) const
{
    pfGUIDialogMod::IPrcWrite(prc);
    plPrcWriteFields(prc, "MenuParams", *this);
    // An empty list makes a tag that is already closed, so the early return must skip the closeTag
    // at the end.
    prc->writeSimpleTag("MenuItems", fMenuItems.empty());
    if (fMenuItems.empty())
        return;
    for (const pfMenuItem& item : fMenuItems) {
        prc->startTag("MenuItem");
        prc->writeParam("Name", item.fName);
        prc->writeParam("YOffsetToNext", item.fYOffsetToNext);
        // Leaves the MenuItem element open for its handler and submenu; the first closeTag below
        // ends SubMenu, the second MenuItem.
        prc->endTag();
        pfGUICtrlProcWriteableObject::PrcWrite(prc, item.fHandler);
        prc->writeSimpleTag("SubMenu");
        plResManager::PrcWriteKey(prc, item.fSubMenu);
        prc->closeTag();
        prc->closeTag();
    }
    prc->closeTag();
}

void pfGUIPopUpMenu::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "MenuParams") {
        plPrcParseFields(tag, mgr, *this);
    } else if (tag->getName() == "MenuItems") {
        std::vector<pfMenuItem> items;
        for (const auto& child : tag->getChildren()) {
            if (child->getName() != "MenuItem")
                child->fail(
                    plString::Format("unexpected <%s> in <MenuItems>", child->getName().c_str()));
            pfMenuItem item;
            item.fName = child->getParam("Name", "");
            item.fYOffsetToNext = child->getParamFloat("YOffsetToNext", 0.0f);
            for (const auto& part : child->getChildren()) {
                if (part->getName() == "Handler") {
                    // A repeated Handler element replaces the earlier one. The pointer is cleared
                    // before parsing because, if PrcParse throws, the item's destructor would
                    // delete the freed handler again.
                    delete item.fHandler;
                    item.fHandler = nullptr;
                    item.fHandler = pfGUICtrlProcWriteableObject::PrcParse(part.get());
                } else if (part->getName() == "SubMenu") {
                    // The count is tested first, so getFirstChild is only used when there is
                    // exactly one child.
                    if (part->countChildren() != 1 || part->getFirstChild()->getName() != "plKey")
                        part->fail("<SubMenu> must hold exactly one <plKey>");
                    item.fSubMenu = mgr->prcParseKey(part->getFirstChild());
                } else {
                    part->fail(
                        plString::Format("unexpected <%s> in <MenuItem>", part->getName().c_str()));
                }
            }
            items.push_back(std::move(item));
        }
        fMenuItems = std::move(items);
    } else {
        // Other tags, such as DialogName and DialogParams, belong to the dialog.
        pfGUIDialogMod::IPrcParse(tag, mgr);
    }
}
