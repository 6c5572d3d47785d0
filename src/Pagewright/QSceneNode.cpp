/*
 * Shows a scene node's two key lists on separate tabs and writes them back on commit. The
 * constructor loads both lists from the node, and commitEdits() later reads the keys out of the
 * widgets and stores them in the same two fields.
 */
#include "QSceneNode.h"

#include "FormPattern.h"
#include "Objects/Scene/plSceneNode.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QTabWidget>

QSceneNode::QSceneNode(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plSceneNode::kClassIndex, parent)
{
    plSceneNode* obj = plSceneNode::Convert(fCreatable, true);

    auto* tabs = new QTabWidget(this);
    fSceneObjects = FormPattern::keyList(obj->getKey(), obj->fSceneObjects, tabs);
    fPoolObjects = FormPattern::keyList(obj->getKey(), obj->fPoolObjects, tabs);
    tabs->addTab(fSceneObjects, tr("Scene Objects"));
    tabs->addTab(fPoolObjects, tr("Pool Objects"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(tabs, 0, 0);
    fSceneObjects->adjustColumns();
    fPoolObjects->adjustColumns();
}

void QSceneNode::commitEdits()
{
    plSceneNode* obj = plSceneNode::Convert(fCreatable, true);
    // Each assignment replaces the whole list, so a key no longer in the widget is dropped from
    // the node.
    obj->fSceneObjects = FormPattern::listKeys(fSceneObjects);
    obj->fPoolObjects = FormPattern::listKeys(fPoolObjects);
}
