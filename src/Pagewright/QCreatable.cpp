#include "QCreatable.h"

#include "ClassNames.h"
#include "Objects/hsKeyedObject.h"
#include "Prompts.h"
#include "StringConvert.h"

#include <QCloseEvent>

QCreatable::QCreatable(plCreatable* object, short type, QWidget* parent)
    : QWidget(parent)
    , fCreatable(object)
    , fForm(type)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QIcon icon = classIcon(type);
    if (!icon.isNull())
        setWindowIcon(icon);

    hsKeyedObject* keyed = hsKeyedObject::Convert(object, false);
    if (keyed && keyed->getKey().exists()) {
        setWindowTitle(
            classDisplayName(type) + QStringLiteral(": ") + toQString(keyed->getKey()->getName()));
    } else {
        setWindowTitle(classDisplayName(type));
    }
}

void QCreatable::closeEvent(QCloseEvent*)
{
    // The close goes on in any case; a value the library refuses is told
    // rather than let out of the event handler, which would end the program.
    try {
        commitEdits();
    } catch (const std::exception& ex) {
        Prompts::critical(this, tr("Error"), QString::fromUtf8(ex.what()));
    }
}

bool QCreatable::isOnLocation(const plLocation& loc) const
{
    if (!fCreatable)
        return false;
    hsKeyedObject* keyed = hsKeyedObject::Convert(fCreatable, false);
    if (keyed && keyed->getKey().exists())
        return keyed->getKey()->getLocation() == loc;
    // A sub-object has no key of its own; it lives in its owner's page.
    return fOwner.exists() && fOwner->getLocation() == loc;
}

bool QCreatable::showsObject(const plCreatable* obj, short type) const
{
    if (!fCreatable || !obj)
        return false;
    if (type == -1)
        type = obj->ClassIndex();
    return obj == fCreatable && (type == fForm || (fOwnClass >= 0 && type == fOwnClass));
}

bool QCreatable::belongsTo(const plKey& key) const
{
    if (!key.exists())
        return false;
    if (fOwner == key)
        return true;
    hsKeyedObject* keyed = hsKeyedObject::Convert(fCreatable, false);
    return keyed && keyed->getKey() == key;
}

plKey QCreatable::subObjectOwner() const
{
    hsKeyedObject* keyed = hsKeyedObject::Convert(fCreatable, false);
    if (keyed && keyed->getKey().exists())
        return keyed->getKey();
    return fOwner;
}

void QCreatable::alsoShowsOwnClass()
{
    fOwnClass = fCreatable ? fCreatable->ClassIndex() : short(-1);
}
