/*
 * Edits the three key lists of a dynamic display control, each on its own tab. The constructor
 * fills the lists from the control, and commitEdits hands each one back with a matching pair of
 * clear and add calls. The common properties stay behind the link above the tabs.
 */
#include "QGUIDynDisplayCtrl.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIDynDisplayCtrl.h"
#include "QCreatableLink.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QTabWidget>

QGUIDynDisplayCtrl::QGUIDynDisplayCtrl(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIDynDisplayCtrl::kClassIndex, parent)
{
    pfGUIDynDisplayCtrl* ctrl = pfGUIDynDisplayCtrl::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    auto* tabs = new QTabWidget(this);
    // The tab widget is the parent of all three lists, and each gets the control's key along with
    // its own stored keys.
    fTextMaps = FormPattern::keyList(ctrl->getKey(), ctrl->fTextMaps, tabs);
    fLayers = FormPattern::keyList(ctrl->getKey(), ctrl->fLayers, tabs);
    fMaterials = FormPattern::keyList(ctrl->getKey(), ctrl->fMaterials, tabs);
    tabs->addTab(fTextMaps, tr("Text Maps"));
    tabs->addTab(fLayers, tr("Layers"));
    tabs->addTab(fMaterials, tr("Materials"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0);
    layout->addWidget(tabs, 1, 0);
    fTextMaps->adjustColumns();
    fLayers->adjustColumns();
    fMaterials->adjustColumns();
}

void QGUIDynDisplayCtrl::commitEdits()
{
    pfGUIDynDisplayCtrl* ctrl = pfGUIDynDisplayCtrl::Convert(fCreatable, true);
    // The three commits are independent, so their order does not matter, but each list must stay
    // paired with the calls for its own kind of key.
    FormPattern::commitKeyList(
        fTextMaps, [ctrl] { ctrl->clearTextMaps(); }, [ctrl](plKey key) { ctrl->addTextMap(key); });
    FormPattern::commitKeyList(
        fLayers, [ctrl] { ctrl->clearLayers(); }, [ctrl](plKey key) { ctrl->addLayer(key); });
    FormPattern::commitKeyList(
        fMaterials, [ctrl] { ctrl->clearMaterials(); },
        [ctrl](plKey key) { ctrl->addMaterial(key); });
}
