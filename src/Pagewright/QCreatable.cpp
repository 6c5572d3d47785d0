#include "QCreatable.h"

#include "ClassNames.h"
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "Stream/hsRAMStream.h"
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
    markObjectSaved();
}

QByteArray QCreatable::objectBytes(const plCreatable* obj, PlasmaVer ver)
{
    plResManager* mgr = resourceManager();
    if (!obj || !mgr)
        return QByteArray();
    try {
        hsRAMStream stream(ver);
        mgr->WriteCreatable(&stream, obj);
        return QByteArray(reinterpret_cast<const char*>(stream.data()), int(stream.size()));
    } catch (const std::exception&) {
        return QByteArray();
    }
}

void QCreatable::markObjectSaved()
{
    // The manager's version at the time; the same version is used to
    // compare later, whatever the manager has moved on to.
    plResManager* mgr = resourceManager();
    fSavedVer = mgr && mgr->getVer() != PlasmaVer::pvUnknown ? mgr->getVer() : PlasmaVer::Universal;
    fSaved = objectBytes(fCreatable, fSavedVer);
    if (fSaved.isEmpty() && fSavedVer != PlasmaVer::Universal) {
        fSavedVer = PlasmaVer::Universal;
        fSaved = objectBytes(fCreatable, fSavedVer);
    }
}

bool QCreatable::objectChanged() const
{
    // An object that cannot be compared counts as changed: a question too
    // many is better than an edit lost.
    if (fSaved.isEmpty())
        return true;
    return objectBytes(fCreatable, fSavedVer) != fSaved;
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
    if (PagewrightMain* main = mainWindow())
        main->noteFormChanges(this);
}

bool QCreatable::isOnLocation(const plLocation& loc) const
{
    const plLocation own = pageLocation();
    return own.isValid() && own == loc;
}

plLocation QCreatable::pageLocation() const
{
    if (!fCreatable)
        return plLocation();
    hsKeyedObject* keyed = hsKeyedObject::Convert(fCreatable, false);
    if (keyed && keyed->getKey().exists())
        return keyed->getKey()->getLocation();
    // A sub-object has no key of its own; it lives in its owner's page.
    return fOwner.exists() ? fOwner->getLocation() : plLocation();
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
