#ifndef PAGEWRIGHT_QCREATABLE_H
#define PAGEWRIGHT_QCREATABLE_H

#include "ResManager/plKey.h"
#include "ResManager/plLocation.h"
#include "Util/PlasmaVer.h"

#include <QByteArray>
#include <QWidget>

class plCreatable;

/// Base of every object form. A form edits one engine object in place (the
/// resource manager keeps owning it) and writes its widgets back into the
/// object in commitEdits, which runs when the form closes and before a page
/// is written. Forms delete themselves when closed.
class QCreatable : public QWidget {
    Q_OBJECT

public:
    QCreatable(plCreatable* object, short type, QWidget* parent = nullptr);

    plCreatable* object() const { return fCreatable; }
    short formType() const { return fForm; }

    /// Writes the widgets' values into the object.
    virtual void commitEdits() = 0;

    /// Whether the form's object (or, for a sub-object, its owner) lies in loc.
    bool isOnLocation(const plLocation& loc) const;
    /// The page the form's object (or its owner) lies in; unset for none.
    plLocation pageLocation() const;
    /// Whether the form shows obj as form type type (-1: obj's own class).
    bool showsObject(const plCreatable* obj, short type) const;

    /// The keyed object that owns a sub-object shown here: such a form goes
    /// away with its owner's page, and when the owner is deleted or re-read.
    const plKey& ownerKey() const { return fOwner; }
    void setOwnerKey(const plKey& owner) { fOwner = owner; }
    /// Whether the form shows key's object itself or a sub-object it owns.
    bool belongsTo(const plKey& key) const;
    /// The owner of a sub-object opened from this form: the form's own
    /// object's key, or, when that has none, the form's own owner.
    plKey subObjectOwner() const;

    /// Whether the object's bytes differ from what they were when the form
    /// was built, or when its page was last saved (markObjectSaved). What
    /// the widgets hold counts only once commitEdits has written it.
    bool objectChanged() const;
    void markObjectSaved();
    /// An object as its page would store it, in version ver; empty when it
    /// cannot be written so.
    static QByteArray objectBytes(const plCreatable* obj, PlasmaVer ver);
    /// Whether the form holds edits that are not in the object and that
    /// commitEdits does not write (PRC text not compiled).
    virtual bool hasUnwrittenEdits() const { return false; }

protected:
    void closeEvent(QCloseEvent* event) override;
    /// Lets a request for the object's own form find this form too, when
    /// the form registers another type (a layer form showing a depth
    /// layer), so that the object never gets two forms of one kind.
    void alsoShowsOwnClass();

    plCreatable* fCreatable;
    short fForm;
    plKey fOwner;

private:
    short fOwnClass = -1;
    // The object's bytes as last saved, written in fSavedVer; empty when
    // they could not be written.
    QByteArray fSaved;
    PlasmaVer fSavedVer;
};

#endif
