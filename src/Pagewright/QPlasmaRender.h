#ifndef PAGEWRIGHT_QPLASMARENDER_H
#define PAGEWRIGHT_QPLASMARENDER_H

#include "QTrackball.h"
#include "ResManager/plKey.h"
#include "ResManager/plUoid.h"

#include <QGLWidget>

#include <array>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class plMipmap;

/// Orders keys by the identity of the object they name.
struct KeyOrder {
    bool operator()(const plKey& a, const plKey& b) const
    {
        if (!a.exists() || !b.exists())
            return !a.exists() && b.exists();
        return a->getUoid() < b->getUoid();
    }
};

/// A three-dimensional view of scene objects: their drawable spans as
/// fixed-function display lists (one per object and draw mode), the
/// textures of their layers, a trackball to turn them and a zoom.
class QPlasmaRender : public QGLWidget {
    Q_OBJECT

public:
    enum DrawMode { kPoints = 0, kWireframe = 1, kFlat = 2, kTextured = 3 };

    explicit QPlasmaRender(QWidget* parent = nullptr);
    ~QPlasmaRender() override;

    /// Adds an object to draw (its lists are compiled on demand).
    void addObject(const plKey& key) { fObjects[key] = { { -1, -1, -1, -1 } }; }
    void addBounds(const plKey& key);
    void setView(DrawMode mode);
    QActionGroup* createDrawModeActions();

    DrawMode drawMode() const { return fDrawMode; }
    float zoom() const { return fZoom; }
    QVector3D centre() const { return QVector3D(fCentre[0], fCentre[1], fCentre[2]); }
    const QTrackball& trackball() const { return fTrackball; }
    int textureCount() const { return fTextureCount; }
    /// The GL texture name and target that layer is drawn with (0, 0 when
    /// it is drawn untextured or is not in the table).
    std::pair<unsigned int, unsigned int> layerTexture(const plKey& layer) const;
    /// The list id of key's object in mode (-1 when not compiled).
    int listId(const plKey& key, DrawMode mode) const;

    QSize sizeHint() const override { return QSize(400, 400); }
    QSize minimumSizeHint() const override { return QSize(50, 50); }

public slots:
    void changeMode(DrawMode mode);

private slots:
    void selectDrawMode(QAction* action);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void loadLayerTexture(const plKey& layer, int index);
    bool uploadMipmap(plMipmap* mip, unsigned int name, unsigned int target);
    void compileLists(DrawMode mode);
    void drawObject(const plKey& key, DrawMode mode);
    QPointF mapPosition(const QPoint& pos) const;

    int fTextureCount = 0;
    DrawMode fDrawMode = kTextured;
    int fPressX = 0, fPressY = 0;
    float fZoom = 0.0f;
    float fPressZoom = 0.0f;
    float fCentre[3] = { 0, 0, 0 };
    float fMin[3] = { 0, 0, 0 };
    float fMax[3] = { 0, 0, 0 };
    plKey fFocus;
    std::map<plKey, std::pair<int, unsigned int>, KeyOrder> fTextures;
    std::vector<unsigned int> fTexNames;
    QTrackball fTrackball;
    std::map<plKey, std::array<int, 4>, KeyOrder> fObjects;
};

#endif
