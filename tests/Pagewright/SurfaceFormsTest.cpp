/*
 * Checks that the layer and material forms show an object's values and write back just what the
 * user changed. Every test builds its own Surfaces fixture, a window holding a page with a
 * texture, three layers and a material, and mostly constructs forms directly on those objects
 * without opening them through the window. Edits are flushed by calling commitEdits() or by
 * closing the form, after which the object's fields are compared; texture and base layer links
 * write at once instead. Several tests load values that the widgets can't show exactly, to prove
 * that an untouched field survives the round trip.
 */
#include "Objects/Surface/hsGMaterial.h"
#include "Objects/Surface/plLayer.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QCreatableLink.h"
#include "QFindKeyDialog.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "QKeyList.h"
#include "QLayer.h"
#include "QLinkLabel.h"
#include "QMaterial.h"
#include "QMatrix44.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QtTest>

namespace {

// Has to name the same prefix and page number that Surfaces passes to makePage(), 3 and 0, since
// objects are added to the page through it.
plLocation location()
{
    plLocation loc;
    loc.setSeqPrefix(3);
    loc.setPageNum(0);
    return loc;
}

/// A window with one page: a texture, three layers and a material.
struct Surfaces {
    // Members are built in this order and destroyed in reverse, so settings and prompts exist
    // before the window and outlast it.
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    PagewrightMain window;
    plLayer* layers[3];
    hsGMaterial* material;
    plKey texture;
    Surfaces()
    {
        makePage(window.resManager(), "Isle", "Shore", 3, 0);
        texture = addObject(window.resManager(), location(), 4, "Tex")->getKey();
        const char* names[3] = { "L1", "L2", "L3" };
        for (int i = 0; i < 3; ++i)
            layers[i] = plLayer::Convert(addObject(window.resManager(), location(), 6, names[i]));
        material = hsGMaterial::Convert(addObject(window.resManager(), location(), 7, "Mat"));
        // Adds L1, L2 and L3 in that order; the material test relies on these positions.
        for (plLayer* layer : layers)
            material->addLayer(layer->getKey());
    }
};

} // namespace

class SurfaceFormsTest : public QObject {
    Q_OBJECT

private slots:
    void layerLinksShowTheirKeysOrNone()
    {
        Surfaces s;
        // L2 gets a base layer but no texture, so one form shows both a filled link and an empty
        // one.
        s.layers[1]->setUnderLay(s.layers[0]->getKey());
        QLayer form(s.layers[1]);
        QCOMPARE(form.windowTitle(), QStringLiteral("Layer: L2"));
        QCOMPARE(form.baseLayerLink()->text(), QStringLiteral("L1"));
        QVERIFY(form.baseLayerLink()->linkLabel()->isEnabled());
        QCOMPARE(form.textureLink()->text(), QStringLiteral("(None)"));
        QVERIFY(!form.textureLink()->linkLabel()->isEnabled());
        QCOMPARE(
            form.flags(QLayer::kBlend)->flag(4)->text(), QStringLiteral("Add Color \u00d7 Alpha"));
    }

    void setAndUnsetChangeTheLayerAtOnce()
    {
        Surfaces s;
        QLayer form(s.layers[0]);
        QString preset;
        // Records what the dialog had preselected and accepts it unchanged, so the preset itself
        // becomes the new reference. The string is captured by reference and overwritten by each
        // dialog.
        s.prompts.onDialog = [&](QDialog* dialog) {
            QFindKeyDialog* find = qobject_cast<QFindKeyDialog*>(dialog);
            preset
                = find->typeBox()->currentText() + QLatin1Char('/') + find->keyBox()->currentText();
            return int(QDialog::Accepted);
        };
        s.prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        // Raises the menu request by name, so the form needs no visible window or mouse event. The
        // call runs straight through, which is why the menu choice is queued first.
        QMetaObject::invokeMethod(form.textureLink(), "menuRequested");
        // The empty texture slot presets its class, and Tex is the only object of that class the
        // fixture adds.
        QCOMPARE(preset, QStringLiteral("Mipmap/Tex"));
        QCOMPARE(s.layers[0]->getTexture(), s.texture);
        QCOMPARE(form.textureLink()->text(), QStringLiteral("Tex"));
        QVERIFY(form.textureLink()->linkLabel()->isEnabled());

        s.prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QMetaObject::invokeMethod(form.baseLayerLink(), "menuRequested");
        QCOMPARE(preset, QStringLiteral("Layer/L1"));

        s.prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QMetaObject::invokeMethod(form.textureLink(), "menuRequested");
        QVERIFY(!s.layers[0]->getTexture());
        QCOMPARE(form.textureLink()->text(), QStringLiteral("(None)"));
    }

    void bitsWithoutBoxesAndUntouchedNumbersAreKept()
    {
        Surfaces s;
        plLayer* layer = s.layers[2];
        layer->fBlendFlags = 0xFFFFFFFF;
        layer->fShadeFlags = 0x18 | 0x80;
        layer->fZFlags = 0x2 | 0x1;
        // Bits 2 and 23 to 31 are set. Bit 20 is clear, so it can be switched on further down.
        layer->fMiscFlags = 0xFF800004;
        layer->fClampFlags = 0x6;
        layer->fOpacity = 0.12345f;
        // A value the spin box can't show: it displays 0, and writing that back would lose the -1.
        layer->fUVWSrc = -1;
        layer->fLODBias = 1.23456789f;
        layer->fPreshade = hsColorRGBA { 0.5f, 0.25f, 0.125f, 0.12345f };
        layer->fTransform.data[12] = 9.87654321f;
        {
            // This form lives in its own block, so it is gone before a second one is made on the
            // same layer.
            QLayer form(layer);
            // The box shows three decimals, so 0.12345 reads 0.123. Committing must keep the
            // stored number, not the rounded one.
            QCOMPARE(form.opacity()->value(), 0.123);
            QCOMPARE(form.uvwSource()->value(), 0);
            form.commitEdits();
        }
        QCOMPARE(layer->fBlendFlags, 0xFFFFFFFFu);
        QCOMPARE(layer->fShadeFlags, 0x98u);
        QCOMPARE(layer->fZFlags, 0x3u);
        QCOMPARE(layer->fMiscFlags, 0xFF800004u);
        QCOMPARE(layer->fClampFlags, 0x6u);
        // Numbers the user did not touch keep their exact values.
        QCOMPARE(layer->fOpacity, 0.12345f);
        QCOMPARE(layer->fUVWSrc, -1);
        QCOMPARE(layer->fLODBias, 1.23456789f);
        QCOMPARE(layer->fPreshade.a, 0.12345f);
        QCOMPARE(layer->fTransform.data[12], 9.87654321f);

        QLayer form(layer);
        form.opacity()->setValue(0.5);
        // This is 65536, far above a QSpinBox's default maximum of 99. The value is clamped unless
        // the form has widened the range.
        form.uvwSource()->setValue(0x10000);
        // An emptied number field is committed as 0, as checked below.
        form.lodBias()->setText(QString());
        form.specularPower()->setText(QStringLiteral("2.5"));
        form.flags(QLayer::kMisc)->flag(20)->setChecked(true);
        form.flags(QLayer::kBlend)->flag(0)->setChecked(false);
        form.commitEdits();
        QCOMPARE(layer->fOpacity, 0.5f);
        QCOMPARE(layer->fUVWSrc, 0x10000);
        QCOMPARE(layer->fLODBias, 0.0f);
        QCOMPARE(layer->fSpecularPower, 2.5f);
        // A box writes its own bit, both ways; the others stay.
        QCOMPARE(layer->fMiscFlags, 0xFF900004u);
        QCOMPARE(layer->fBlendFlags, 0xFFFFFFFEu);
    }

    void aDepthLayerOpensInTheLayerForm()
    {
        Surfaces s;
        plLayerDepth* depth
            = plLayerDepth::Convert(addObject(s.window.resManager(), location(), 68, "Depth"));
        QVERIFY(depth);
        s.window.openObjectForm(depth);
        QCOMPARE(s.window.forms().size(), size_t(1));
        // Compares the name of the form's actual class, so a fallback to some other form would
        // fail here.
        QCOMPARE(s.window.forms()[0]->metaObject()->className(), "QLayer");
        QCOMPARE(s.window.forms()[0]->windowTitle(), QStringLiteral("Layer: Depth"));
        // Asked for again, its own form type 68 finds the form of type 6
        // instead of opening a second one that would write over the first.
        s.window.openObjectForm(depth);
        s.window.openObjectForm(depth, 68);
        QCOMPARE(s.window.forms().size(), size_t(1));
        // Type 40 is a different form for the same object, so this one does open beside the first.
        s.window.openObjectForm(depth, 40);
        QCOMPARE(s.window.forms().size(), size_t(2));
    }

    void theMaterialWritesItsListsAndFlagsBack()
    {
        Surfaces s;
        // Sets bits 14, 5 and 0, which add up to 0x4021. Bit 5 is the one labelled "Two-Sided".
        s.material->fCompFlags = 0x4000 | 0x20 | 0x1;
        QMaterial* form = new QMaterial(s.material);
        QCOMPARE(form->layers()->topLevelItemCount(), 3);
        QCOMPARE(form->piggyBacks()->topLevelItemCount(), 0);
        QVERIFY(form->flags()->flag(5)->isChecked());
        QCOMPARE(form->flags()->flag(5)->text(), QStringLiteral("Two-Sided"));
        form->show();
        // No commitEdits() here: closing alone has to write the lists and flags back. The form is
        // not used after this point.
        QVERIFY(form->close());
        QCOMPARE(s.material->fCompFlags, 0x4021u);
        QCOMPARE(s.material->fLayers.size(), size_t(3));
        QCOMPARE(s.material->fLayers[1], s.layers[1]->getKey());
        QVERIFY(s.material->fPiggyBacks.empty());

        QMaterial again(s.material);
        // Row 1 is L2. It moves from the layer list to the piggyback list, so the layers left are
        // L1 and L3 in their old order.
        again.layers()->delKey(1);
        again.piggyBacks()->addKey(s.layers[1]->getKey());
        again.commitEdits();
        QCOMPARE(s.material->fLayers.size(), size_t(2));
        QCOMPARE(s.material->fLayers[0], s.layers[0]->getKey());
        QCOMPARE(s.material->fLayers[1], s.layers[2]->getKey());
        QCOMPARE(s.material->fPiggyBacks.size(), size_t(1));
    }
};

QTEST_MAIN(SurfaceFormsTest)
#include "SurfaceFormsTest.moc"
