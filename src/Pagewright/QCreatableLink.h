#ifndef PAGEWRIGHT_QCREATABLELINK_H
#define PAGEWRIGHT_QCREATABLELINK_H

#include "ResManager/plKey.h"

#include <QWidget>

class QLinkLabel;
class plCreatable;

/// A caption that opens an object's form when clicked and, with its "..."
/// menu, asks the form to set or remove the reference (addObject() and
/// delObject()); the form changes the object and tells the link.
class QCreatableLink : public QWidget {
    Q_OBJECT

public:
    explicit QCreatableLink(QWidget* parent = nullptr, bool withMenu = true);

    void setText(const QString& text);
    QString text() const;
    /// The form type passed on when the link is clicked (-1: the object's own).
    void setFormType(short type) { fForceType = type; }
    short formType() const { return fForceType; }
    /// The object shown; the caption is enabled exactly when it is not null.
    void setCreatable(plCreatable* pCre);
    /// Links to the key's object; the caption is enabled for every key but
    /// the empty one.
    void setKey(plKey key);
    /// The object linked to: for a key, its object while the key's page is
    /// loaded (null once the page went away); else the object set.
    plCreatable* creatable() const;

    QLinkLabel* linkLabel() const { return fObjLabel; }
    QLinkLabel* menuLabel() const { return fEditLabel; }

signals:
    void createObject(short type);
    void addObject();
    void delObject();

protected slots:
    void objectActivated();
    virtual void menuRequested();

protected:
    /// Where a menu of the link pops up: just below the "..." label.
    QPoint menuPosition() const;

    plCreatable* fCreatable = nullptr;
    // A keyed object is reached through its key at each use, so that a
    // link outliving the object's page does not keep a freed pointer.
    plKey fKey;
    QLinkLabel* fObjLabel;
    QLinkLabel* fEditLabel = nullptr;
    short fForceType = -1;
};

#endif
