#ifndef KORVANE_PFGUIPOPUPMENU_H
#define KORVANE_PFGUIPOPUPMENU_H

#include "Objects/GUI/pfGUICtrlProcWriteableObject.h"
#include "Objects/GUI/pfGUIDialogMod.h"

/// A pop-up menu: a dialog of items drawn with a skin, placed by an origin
/// context and anchor. Menu flags share the dialog's flag vector.
///
/// Each item owns its handler: an item frees it when it is removed or the
/// menu goes away. Items can be moved, not copied.
class pfGUIPopUpMenu : public pfGUIDialogMod {
    KV_CREATABLE(pfGUIPopUpMenu, 0x0119, pfGUIDialogMod)

public:
    enum MenuFlags {
        kStayOpenAfterClick = 1,
        kModalOutsideMenus = 2,
        kOpenSubMenusOnHover = 3,
        kScaleWithResolution = 4,
    };
    enum Alignment : int32_t { kAlignUpLeft = 0, kAlignUpRight, kAlignDownLeft, kAlignDownRight };

    struct pfMenuItem {
        plString fName;
        /// Owned by the item; a caller replacing it deletes the old one.
        pfGUICtrlProcWriteableObject* fHandler = nullptr;
        plKey fSubMenu;
        float fYOffsetToNext = 0.0f;

        pfMenuItem() = default;
        pfMenuItem(const pfMenuItem&) = delete;
        pfMenuItem& operator=(const pfMenuItem&) = delete;
        pfMenuItem(pfMenuItem&& other) noexcept;
        pfMenuItem& operator=(pfMenuItem&& other) noexcept;
        ~pfMenuItem() { delete fHandler; }
    };

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    size_t getNumItems() const { return fMenuItems.size(); }
    /// Item `index`; an index past the end throws hsBadParamException.
    pfMenuItem& getItem(size_t index);
    const pfMenuItem& getItem(size_t index) const;
    /// Appends an item, taking the handler over.
    void addItem(const plString& name, pfGUICtrlProcWriteableObject* handler, plKey subMenu,
        float yOffsetToNext);
    /// Removes item `index` and frees its handler; past the end throws.
    void delItem(size_t index);
    void clearItems() { fMenuItems.clear(); }

    plKey getSkin() const { return fSkin; }
    void setSkin(plKey key) { fSkin = key; }
    plKey getOriginContext() const { return fOriginContext; }
    void setOriginContext(plKey key) { fOriginContext = key; }
    plKey getOriginAnchor() const { return fOriginAnchor; }
    void setOriginAnchor(plKey key) { fOriginAnchor = key; }

    int32_t fAlignment = kAlignDownRight;
    uint16_t fMargin = 0;

    template <class V> void visitFields(V& v)
    {
        v("Alignment", fAlignment);
        v("Margin", fMargin);
        v("Skin", fSkin);
        v("OriginContext", fOriginContext);
        v("OriginAnchor", fOriginAnchor);
    }

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    std::vector<pfMenuItem> fMenuItems;
    plKey fSkin;
    plKey fOriginContext;
    plKey fOriginAnchor;
};

#endif
