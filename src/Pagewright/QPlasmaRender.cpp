/*
 * Draws scene objects in an OpenGL widget from display lists, one per object and draw mode, kept
 * in fObjects. addBounds picks the object in focus and derives the centre and distance of the
 * view, and setView numbers the distinct layers of the materials in use. Both belong before
 * initializeGL, which uploads the textures and then compiles the lists for the current mode. A
 * later change of mode compiles the lists still lacking, and paintGL only replays them. The mouse
 * handlers alter the rotation and zoom and ask for a repaint.
 */
#include "QPlasmaRender.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Objects/Bitmap/plCubicEnvironmap.h"
#include "Objects/Bitmap/plMipmap.h"
#include "Objects/Geometry/plDrawableSpans.h"
#include "Objects/Scene/plCoordinateInterface.h"
#include "Objects/Scene/plDrawInterface.h"
#include "Objects/Scene/plSceneObject.h"
#include "Objects/Surface/hsGMaterial.h"
#include "Objects/Surface/plLayerInterface.h"
#include "Prompts.h"
#include "StringConvert.h"

#include <QAction>
#include <QActionGroup>
#include <QMouseEvent>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <functional>

#ifndef GL_TEXTURE_CUBE_MAP
#define GL_TEXTURE_CUBE_MAP 0x8513
// The six face targets are consecutive numbers from this one, which the face loop and the range
// test in uploadMipmap depend on.
#define GL_TEXTURE_CUBE_MAP_POSITIVE_X 0x8515
#endif

namespace {

using CompressedTexImage2D
    = void (*)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*);
// Looked up in initializeGL, since the address can only be asked for with a context. While it is
// null, DirectX-compressed textures fail to upload and their layers are drawn untextured.
CompressedTexImage2D compressedTexImage2D = nullptr;

const QGLFormat& viewFormat()
{
    static const QGLFormat format(QGL::FormatOptions(0x2F), 0);
    return format;
}

// Gives null for a key whose object is not loaded, as do the next two helpers, so callers must
// test the result before use.
plSceneObject* sceneObjectOf(const plKey& key)
{
    return key.isLoaded() ? plSceneObject::Convert(key->getObj(), true) : nullptr;
}

plDrawInterface* drawInterfaceOf(const plSceneObject* obj)
{
    const plKey key = obj->getDrawInterface();
    return key.isLoaded() ? plDrawInterface::Convert(key->getObj(), true) : nullptr;
}

plCoordinateInterface* coordInterfaceOf(const plSceneObject* obj)
{
    const plKey key = obj->getCoordInterface();
    return key.isLoaded() ? plCoordinateInterface::Convert(key->getObj(), true) : nullptr;
}

/// Calls visit with each drawn span of a draw interface: the drawables
/// that have a key, and the span indices whose index is not flagged off.
void forEachSpan(const plDrawInterface* intf,
    const std::function<void(const plDrawableSpans*, const plIcicle&)>& visit)
{
    for (size_t i = 0; i < intf->getNumDrawables(); ++i) {
        // A key of -1 means there is no span index for this drawable, so it is passed over before
        // the drawable itself is looked at.
        if (intf->getDrawableKey(i) == -1)
            continue;
        const plKey dkey = intf->getDrawable(i);
        if (!dkey.isLoaded())
            continue;
        const plDrawableSpans* spans = plDrawableSpans::Convert(dkey->getObj(), true);
        if (!spans)
            continue;
        // A drawable index the drawable does not have names no spans.
        const int diIndex = intf->getDrawableKey(i);
        if (diIndex < 0 || size_t(diIndex) >= spans->getNumDIIndices())
            continue;
        const plDISpanIndex di = spans->getDIIndex(diIndex);
        if (di.fFlags & 1)
            continue;
        for (uint32_t index : di.fIndices) {
            // Indices past the end of the span table are dropped one by one; the rest of the group
            // is still visited.
            if (index < spans->getNumSpans())
                visit(spans, spans->getSpan(static_cast<int>(index)));
        }
    }
}

// Gives null both for a material index outside the drawable's table and for a material that is not
// loaded; such spans are neither numbered for textures nor drawn.
hsGMaterial* materialOf(const plDrawableSpans* spans, const plIcicle& span)
{
    if (span.fMaterialIdx >= spans->fMaterials.size())
        return nullptr;
    const plKey& key = spans->fMaterials[span.fMaterialIdx];
    return key.isLoaded() ? hsGMaterial::Convert(key->getObj(), true) : nullptr;
}

QString keyText(const plKey& key)
{
    return key.exists() ? toQString(key->toString()) : QStringLiteral("(null)");
}

void drawBoxOutline(const float* mn, const float* mx)
{
    glBegin(GL_LINES);
    // Four edges for each axis. For edge 5 the axis is 1 (y), a is 2 and b is 0; bit 0 is set and
    // bit 1 is clear, so the line runs along y at the greatest z and the least x.
    for (int edge = 0; edge < 12; ++edge) {
        // Each edge runs along one axis; the other two axes pick a corner.
        const int axis = edge / 4;
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        float from[3], to[3];
        from[a] = to[a] = (edge & 1) ? mx[a] : mn[a];
        from[b] = to[b] = (edge & 2) ? mx[b] : mn[b];
        from[axis] = mn[axis];
        to[axis] = mx[axis];
        glVertex3f(from[0], from[1], from[2]);
        glVertex3f(to[0], to[1], to[2]);
    }
    glEnd();
}

// Unpacks a colour with alpha in the top byte, then red, green and blue. 0x80FF4020 becomes red
// 255, green 64, blue 32 and alpha 128.
void color(uint32_t c)
{
    glColor4ub(GLubyte((c >> 16) & 0xFF), GLubyte((c >> 8) & 0xFF), GLubyte(c & 0xFF),
        GLubyte((c >> 24) & 0xFF));
}

} // namespace

QPlasmaRender::QPlasmaRender(QWidget* parent)
    : QGLWidget(viewFormat(), parent)
{
}

QPlasmaRender::~QPlasmaRender()
{
    // Lists and textures are deleted in whichever context is current, so this widget's own must be
    // made current first. List ids that name no list are ignored by glDeleteLists.
    makeCurrent();
    for (const auto& entry : fObjects) {
        for (int id : entry.second)
            glDeleteLists(GLuint(id), 1);
    }
    if (!fTexNames.empty())
        glDeleteTextures(GLsizei(fTexNames.size()), fTexNames.data());
}

// Gives -1 for an object that is not in the map; a negative stored id likewise means that the mode
// has no list yet.
int QPlasmaRender::listId(const plKey& key, DrawMode mode) const
{
    auto it = fObjects.find(key);
    return it == fObjects.end() ? -1 : it->second[mode];
}

// Gives the GL texture name and its target, or two zeros while the layer is unknown, has no
// uploaded texture or the names have not been generated.
std::pair<unsigned int, unsigned int> QPlasmaRender::layerTexture(const plKey& layer) const
{
    auto it = fTextures.find(layer);
    if (it == fTextures.end() || it->second.second == 0 || it->second.first < 0
        || size_t(it->second.first) >= fTexNames.size())
        return { 0, 0 };
    return { fTexNames[size_t(it->second.first)], it->second.second };
}

void QPlasmaRender::addBounds(const plKey& key)
{
    // Remembered even if the object is not loaded; drawObject compares against it to decide which
    // object gets the outline.
    fFocus = key;
    plSceneObject* obj = sceneObjectOf(key);
    if (!obj)
        return;
    plDrawInterface* draw = drawInterfaceOf(obj);
    if (draw) {
        bool first = true;
        forEachSpan(draw, [&](const plDrawableSpans*, const plIcicle& span) {
            const float mn[3]
                = { span.fLocalBounds.mins.x, span.fLocalBounds.mins.y, span.fLocalBounds.mins.z };
            const float mx[3]
                = { span.fLocalBounds.maxs.x, span.fLocalBounds.maxs.y, span.fLocalBounds.maxs.z };
            for (int i = 0; i < 3; ++i) {
                // The first span replaces the old box instead of widening it, so bounds from an
                // earlier call do not leak in. Later spans extend it: minima 1 and -2 on one axis
                // give -2.
                fMin[i] = first ? mn[i] : std::min(fMin[i], mn[i]);
                fMax[i] = first ? mx[i] : std::max(fMax[i], mx[i]);
            }
            first = false;
        });
    } else if (coordInterfaceOf(obj)) {
        // An object with a position but nothing to draw gets a unit cube around its origin, so
        // that the view still has a size.
        for (int i = 0; i < 3; ++i) {
            fMin[i] = -0.5f;
            fMax[i] = 0.5f;
        }
    }
    for (int i = 0; i < 3; ++i)
        fCentre[i] = (fMin[i] + fMax[i]) * 0.5f;
    const float dx = fMax[0] - fMin[0], dy = fMax[1] - fMin[1], dz = fMax[2] - fMin[2];
    // The box diagonal serves as the starting distance, so larger objects are seen from further
    // away. The unit cube above gives about 1.73.
    fZoom = std::sqrt(dy * dy + dx * dx + dz * dz);
}

void QPlasmaRender::setView(DrawMode mode)
{
    fDrawMode = mode;
    fTextures.clear();
    fTextureCount = 0;
    for (const auto& entry : fObjects) {
        plSceneObject* obj = sceneObjectOf(entry.first);
        plDrawInterface* draw = obj ? drawInterfaceOf(obj) : nullptr;
        if (!draw)
            continue;
        forEachSpan(draw, [&](const plDrawableSpans* spans, const plIcicle& span) {
            hsGMaterial* mat = materialOf(spans, span);
            if (!mat)
                return;
            for (const plKey& layer : mat->fLayers) {
                // A layer used by several spans or materials gets one number and so one texture.
                // The target stays 0, meaning "no texture", until loadLayerTexture succeeds.
                if (fTextures.find(layer) == fTextures.end())
                    fTextures[layer] = { fTextureCount++, 0 };
            }
        });
    }
    fTexNames.clear();
}

QActionGroup* QPlasmaRender::createDrawModeActions()
{
    auto* group = new QActionGroup(this);
    struct Mode {
        const char* text;
        const char* icon;
    };
    const Mode modes[4] = { { QT_TR_NOOP("Points"), ":/img/view-points.png" },
        { QT_TR_NOOP("Wireframe"), ":/img/view-wire.png" },
        { QT_TR_NOOP("Flat Shaded"), ":/img/view-flat.png" },
        { QT_TR_NOOP("Textured"), ":/img/view-textured.png" } };
    for (int i = 0; i < 4; ++i) {
        QAction* action
            = group->addAction(QIcon(QString::fromLatin1(modes[i].icon)), tr(modes[i].text));
        // The row number is cast back to a DrawMode in selectDrawMode, so the table has to follow
        // the order of that enum.
        action->setData(i);
    }
    for (QAction* action : group->actions()) {
        // Must come before setChecked, which has no effect on an action that is not checkable.
        action->setCheckable(true);
        action->setChecked(action->data().toInt() == fDrawMode);
    }
    connect(group, &QActionGroup::triggered, this, &QPlasmaRender::selectDrawMode);
    return group;
}

void QPlasmaRender::changeMode(DrawMode mode)
{
    if (mode == fDrawMode)
        return;
    fDrawMode = mode;
    // This runs from a menu action, outside the calls for which Qt makes the context current, and
    // compiling lists needs it.
    makeCurrent();
    compileLists(mode);
    updateGL();
}

void QPlasmaRender::selectDrawMode(QAction* action)
{
    changeMode(static_cast<DrawMode>(action->data().toInt()));
}

void QPlasmaRender::initializeGL()
{
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Each layer of a material is drawn as another pass over the same triangles, at equal depth.
    // The default GL_LESS would reject all passes after the first.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    if (!compressedTexImage2D) {
        compressedTexImage2D = reinterpret_cast<CompressedTexImage2D>(
            context()->getProcAddress(QStringLiteral("glCompressedTexImage2DARB")));
    }
    // One name per number given out by setView, so the index stored with a layer selects its name
    // here directly.
    fTexNames.assign(size_t(fTextureCount), 0);
    if (fTextureCount > 0)
        glGenTextures(fTextureCount, fTexNames.data());
    for (const auto& entry : fTextures)
        loadLayerTexture(entry.first, entry.second.first);
    // Comes after the textures because drawObject reads their names and targets while recording; a
    // list compiled earlier would stay untextured.
    compileLists(fDrawMode);
}

// Finds the texture for a layer by following its base layers until one names a texture, then
// uploads it under the number of the layer that was asked for. If layer A has none and its base B
// has one, A is drawn with B's texture.
void QPlasmaRender::loadLayerTexture(const plKey& layer, int index)
{
    plKey texture;
    plKey current = layer;
    // A chain that comes back to a layer already passed (a layer made its
    // own base layer) ends there without a texture.
    std::vector<plKey> passed;
    while (current.isLoaded() && std::find(passed.begin(), passed.end(), current) == passed.end()) {
        plLayerInterface* lay = plLayerInterface::Convert(current->getObj(), true);
        if (!lay)
            break;
        if (lay->getTexture().exists()) {
            texture = lay->getTexture();
            // The search stops at the first layer that names a texture, even if that texture is
            // not loaded; the test below then leaves the layer untextured.
            break;
        }
        passed.push_back(current);
        current = lay->getUnderLay();
    }
    if (!texture.isLoaded()) {
        plDebug::Warning("Layer %s not loaded", qPrintable(keyText(texture)));
        return;
    }
    auto& entry = fTextures[layer];
    bool ok = true;
    if (plMipmap* mip = plMipmap::Convert(texture->getObj(), false)) {
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        entry.second = GL_TEXTURE_2D;
        ok = uploadMipmap(mip, fTexNames[size_t(index)], GL_TEXTURE_2D);
    } else if (plCubicEnvironmap* cube = plCubicEnvironmap::Convert(texture->getObj(), false)) {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_CUBE_MAP);
        entry.second = GL_TEXTURE_CUBE_MAP;
        // Left, right, front, back, top, bottom: +X, -X, +Y, -Y, +Z, -Z.
        for (unsigned face = 0; face < 6; ++face) {
            if (!uploadMipmap(cube->getFace(face), fTexNames[size_t(index)],
                    GL_TEXTURE_CUBE_MAP_POSITIVE_X + face))
                ok = false;
        }
    } else {
        plDebug::Debug("Got unrecognized texture type for %s", qPrintable(keyText(texture)));
        return;
    }
    // A texture that did not upload is not drawn, rather than borrowing
    // another layer's texture.
    if (!ok)
        entry.second = 0;
}

bool QPlasmaRender::uploadMipmap(plMipmap* mip, unsigned int name, unsigned int target)
{
    const bool cubeFace
        = target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target < GL_TEXTURE_CUBE_MAP_POSITIVE_X + 6;
    // A face is a target for image data only; binding and parameters need the cube map as a whole.
    const GLenum bound = cubeFace ? GL_TEXTURE_CUBE_MAP : target;
    glBindTexture(bound, name);
    glTexParameterf(bound, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(bound, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(bound, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This filter reads the base level alone, so a texture with a single level, as the JPEG branch
    // uploads, is still complete.
    glTexParameteri(bound, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    // The blocks are sent as stored, level by level, with the format chosen from the subtype.
    // Without the entry point the layer is reported as failed.
    if (mip->fCompressionType == plBitmap::kDirectXCompression) {
        GLenum format = 0;
        if (mip->fSubType == plBitmap::kDXT1)
            format = 0x83F1;
        else if (mip->fSubType == plBitmap::kDXT3)
            format = 0x83F2;
        else if (mip->fSubType == plBitmap::kDXT5)
            format = 0x83F3;
        if (!compressedTexImage2D)
            return false;
        for (size_t i = 0; i < mip->getNumLevels(); ++i)
            compressedTexImage2D(target, GLint(i), format, GLsizei(mip->getLevelWidth(i)),
                GLsizei(mip->getLevelHeight(i)), 0, GLsizei(mip->getLevelSize(i)),
                mip->getLevelData(i));
        return true;
    }
    // Only the largest level is decompressed and uploaded. The result goes up as R,G,B,A, unlike
    // the uncompressed pixels further down, so the two calls cannot share one format.
    if (mip->fCompressionType == plBitmap::kJPEGCompression) {
        if (mip->getNumLevels() == 0)
            return false;
        std::vector<uint8_t> buffer(mip->GetUncompressedSize(0));
        try {
            mip->DecompressImage(0, buffer.data(), buffer.size());
        } catch (const hsException& ex) {
            const QString name
                = mip->getKey().exists() ? toQString(mip->getKey()->getName()) : QString();
            Prompts::critical(this, tr("Error"),
                tr("Error decompressing %1: %2").arg(name, QString::fromUtf8(ex.what())));
            // After the message the failure travels back to loadLayerTexture, which sets the
            // target to 0, and loading goes on with the other layers.
            return false;
        }
        glTexImage2D(target, 0, GL_RGBA, GLsizei(mip->getLevelWidth(0)),
            GLsizei(mip->getLevelHeight(0)), 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        return true;
    }
    for (size_t i = 0; i < mip->getNumLevels(); ++i) {
        // Uncompressed pixels are stored B,G,R,A and go up as such; the 16-
        // and 8-bit formats are widened to that first, since GL reads four
        // bytes a pixel.
        std::vector<uint8_t> widened;
        // The widened copy has to live until glTexImage2D returns, as GL reads from it during the
        // call. For kRGB8888 it stays empty and the level's own data is used.
        if (mip->fSubType != plBitmap::kRGB8888) {
            widened.resize(mip->GetUncompressedSize(i));
            mip->DecompressImage(i, widened.data(), widened.size());
        }
        glTexImage2D(target, GLint(i), GL_RGBA, GLsizei(mip->getLevelWidth(i)),
            GLsizei(mip->getLevelHeight(i)), 0, GL_BGRA, GL_UNSIGNED_BYTE,
            widened.empty() ? mip->getLevelData(i) : widened.data());
    }
    return true;
}

void QPlasmaRender::compileLists(DrawMode mode)
{
    // Reserves a consecutive run of ids, enough for each object. With three objects lacking a list
    // and 10 returned, they get 10, 11 and 12.
    GLuint next = glGenLists(GLsizei(fObjects.size()));
    for (auto& entry : fObjects) {
        // Lists made for a mode are kept, so going back to that mode compiles nothing again. A
        // change in the scene does not reach a list recorded before it.
        if (entry.second[mode] >= 0)
            continue;
        glNewList(next, GL_COMPILE);
        // If there is nothing to draw this records an empty list, which still gets an id and can
        // be called harmlessly.
        drawObject(entry.first, mode);
        glEndList();
        entry.second[mode] = int(next);
        ++next;
    }
}

// Issues the GL calls that compileLists records: an outline for the focused object, then one pass
// per layer for each span. State changes are recorded as well and take effect at each replay, so
// every pass sets what it needs and resets blending and the colour mask at its end.
void QPlasmaRender::drawObject(const plKey& key, DrawMode mode)
{
    plSceneObject* obj = sceneObjectOf(key);
    if (!obj)
        return;
    plDrawInterface* draw = drawInterfaceOf(obj);
    if (!draw)
        return;
    // The box is fixed in the list at this moment, so fFocus and the bounds have to be set before
    // compiling.
    if (key == fFocus) {
        glColor4f(0, 0, 0, 1);
        drawBoxOutline(fMin, fMax);
    }
    forEachSpan(draw, [&](const plDrawableSpans* spans, const plIcicle& span) {
        hsGMaterial* mat = materialOf(spans, span);
        if (!mat)
            return;
        const std::vector<plGBufferVertex> verts = spans->getVerts(span);
        const std::vector<uint16_t> indices = spans->getIndices(span);
        for (const plKey& layerKey : mat->fLayers) {
            if (!layerKey.isLoaded())
                continue;
            plLayerInterface* layer = plLayerInterface::Convert(layerKey->getObj(), true);
            if (!layer)
                continue;
            // Back faces are drawn if either the layer or the material asks for it; 0x20 is bit 5,
            // labelled "Two-Sided" in the material form.
            if ((layer->fMiscFlags & 0x4) || (mat->fCompFlags & 0x20)) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            glDisable(GL_BLEND);
            // Without any of the blend flags below, the pass is opaque and leaves the alpha
            // channel as it was.
            glColorMask(1, 1, 1, 0);
            // The three tests run in order and a later one overrides an earlier one. With 0xA set,
            // both 0x2 and 0x8 match and the pass ends up additive; with 0x20000 set, only alpha
            // is written whatever came before.
            if (layer->fBlendFlags & 0x2) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glColorMask(1, 1, 1, 1);
            }
            if (layer->fBlendFlags & 0x8) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE);
                glColorMask(1, 1, 1, 1);
            }
            if (layer->fBlendFlags & 0x20000) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glColorMask(0, 0, 0, 1);
            }
            // A layer that setView did not number gets a zero pair inserted here, and target 0
            // keeps it untextured.
            const std::pair<int, unsigned int> tex = fTextures[layerKey];
            if (tex.second != GL_TEXTURE_2D)
                glDisable(GL_TEXTURE_2D);
            // When both targets are enabled GL prefers the cube map, so one left on by an earlier
            // layer would hide this layer's 2D texture.
            if (tex.second != GL_TEXTURE_CUBE_MAP)
                glDisable(GL_TEXTURE_CUBE_MAP);
            if (mode == kTextured && tex.second != 0 && size_t(tex.first) < fTexNames.size()) {
                glEnable(tex.second);
                glBindTexture(tex.second, fTexNames[size_t(tex.first)]);
            }

            // Indices come from the file's data and may exceed the vertices of the span; the
            // caller gets null instead of a read past the end.
            auto vertex = [&](uint16_t i) -> const plGBufferVertex* {
                return i < verts.size() ? &verts[i] : nullptr;
            };
            if (mode == kPoints) {
                glBegin(GL_POINTS);
                for (const plGBufferVertex& v : verts) {
                    color(v.fColor);
                    glVertex3f(v.fPos.x, v.fPos.y, v.fPos.z);
                }
            } else if (mode == kWireframe) {
                glBegin(GL_LINES);
                // Takes whole triangles only: with 7 indices it runs for 0 and 3 and leaves the
                // last one. Adding 2 to i, not subtracting it from the unsigned size, avoids a
                // wrap on an empty list.
                for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                    const plGBufferVertex* c[3]
                        = { vertex(indices[i]), vertex(indices[i + 1]), vertex(indices[i + 2]) };
                    if (!c[0] || !c[1] || !c[2])
                        continue;
                    // Draws corner pairs 0-1, 1-2 and 2-0, so an edge shared by two triangles is
                    // drawn twice.
                    for (int e = 0; e < 3; ++e) {
                        for (const plGBufferVertex* v : { c[e], c[(e + 1) % 3] }) {
                            color(v->fColor);
                            glVertex3f(v->fPos.x, v->fPos.y, v->fPos.z);
                        }
                    }
                }
            } else {
                glBegin(GL_TRIANGLES);
                // Only the low 16 bits select the channel: a source of 0x10002 reads channel 2.
                const unsigned channel = unsigned(layer->fUVWSrc) & 0xFFFF;
                for (uint16_t i : indices) {
                    const plGBufferVertex* v = vertex(i);
                    if (!v)
                        continue;
                    if (mode == kTextured) {
                        // A source beyond the vertex's channels sends (0, 0, 0).
                        const hsVector3 uvw = channel < plGBufferVertex::kMaxUVWs
                            ? layer->fTransform.multPoint(v->fUVWs[channel])
                            : hsVector3();
                        // Three coordinates serve both kinds of texture: a cube map uses them as a
                        // direction, a 2D texture needs just the first two.
                        glTexCoord3f(uvw.x, uvw.y, uvw.z);
                        color(v->fColor);
                        glNormal3f(v->fNormal.x, v->fNormal.y, v->fNormal.z);
                    } else {
                        color(v->fColor);
                    }
                    glVertex3f(v->fPos.x, v->fPos.y, v->fPos.z);
                }
            }
            glEnd();
            glDisable(GL_BLEND);
            // glClear obeys the colour mask too, so one left narrowed by the last pass would spoil
            // the clearing of the next frame.
            glColorMask(1, 1, 1, 1);
        }
    });
}

void QPlasmaRender::paintGL()
{
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // The matrices act on a vertex in reverse order: it is moved so that the centre lies at the
    // origin, then rotated, then pushed away by fZoom. Any other order would make the object swing
    // around a point outside its middle.
    glTranslatef(0, 0, -fZoom);
    glMultMatrixf(fTrackball.rotation().constData());
    glTranslatef(-fCentre[0], -fCentre[1], -fCentre[2]);
    for (const auto& entry : fObjects) {
        if (entry.second[fDrawMode] >= 0)
            glCallList(GLuint(entry.second[fDrawMode]));
    }
}

void QPlasmaRender::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A widget without height uses an aspect of 1 instead of dividing by zero.
    gluPerspective(45.0, h > 0 ? double(float(w) / float(h)) : 1.0, double(0.001f), 20000.0);
}

// Maps a pixel to the range -1 to 1 with y pointing up, as the trackball is fed. In a widget 200
// wide, x = 50 gives -0.5, and the top row gives y = 1. A size of zero counts as 1 to avoid a
// division by zero.
QPointF QPlasmaRender::mapPosition(const QPoint& pos) const
{
    const float w = float(std::max(width(), 1)), h = float(std::max(height(), 1));
    return QPointF(2.0f * float(pos.x()) / w - 1.0f, 1.0f - 2.0f * float(pos.y()) / h);
}

void QPlasmaRender::mousePressEvent(QMouseEvent* event)
{
    // Zooming is measured from the press, not from the last move, so the position and the zoom of
    // that moment are both kept.
    fPressX = event->pos().x();
    fPressY = event->pos().y();
    if (event->button() == Qt::RightButton)
        fPressZoom = fZoom;
    else if (event->button() == Qt::LeftButton)
        fTrackball.press(mapPosition(event->pos()));
}

void QPlasmaRender::mouseReleaseEvent(QMouseEvent*) { }

void QPlasmaRender::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        fTrackball.drag(mapPosition(event->pos()));
    } else if (event->buttons() & Qt::RightButton) {
        const int dx = event->pos().x() - fPressX, dy = event->pos().y() - fPressY;
        const double d = std::sqrt(double(dy) * dy + double(dx) * dx);
        // The whole distance dragged counts, and the vertical direction gives the sign: from a
        // zoom of 10, 32 pixels straight down give 12 and 32 up give 8. A purely sideways drag
        // counts as upward and moves closer.
        fZoom = float(d * (dy > 0 ? 1 : -1) * 0.0625 + fPressZoom);
        if (fZoom < 0)
            fZoom = 0;
    }
    updateGL();
}
