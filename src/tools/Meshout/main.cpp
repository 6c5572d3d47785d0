// Meshout exports the drawable geometry of a resource page as a Wavefront
// OBJ file and the page's materials as a Wavefront MTL file.
//
// Positions are scaled by 10 and turned from the engine's Z-up axes to
// OBJ's Y-up ones: (x, y, z) is written as (x, z, -y). With no object names
// every scene object is exported in world placement; named objects are
// exported as stored in their spans.
//
// Each span's faces follow a `usemtl` line with its material, and the OBJ's
// `mtllib` line names the MTL file relative to the OBJ's folder, where OBJ
// readers look for it.
//
// Each output is written to a temporary file beside it and renamed over it
// only once complete, so a failed run never destroys an earlier export. A
// run that would export no face writes nothing and fails.

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Math/hsMatrix44.h"
#include "Objects/Geometry/plDrawableSpans.h"
#include "Objects/Scene/plCoordinateInterface.h"
#include "Objects/Scene/plDrawInterface.h"
#include "Objects/Scene/plSceneObject.h"
#include "Objects/Surface/hsGMaterial.h"
#include "Objects/Surface/plLayerInterface.h"
#include "ResManager/plPageInfo.h"
#include "ResManager/plResManager.h"
#include "Stream/hsSafeFileWriter.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const short kMaterialClass = 7; // hsGMaterial
const short kSceneObjectClass = 1; // plSceneObject

void doHelp(const char* progName)
{
    printf("Usage: %s filename.prp [options] [objectname ...]\n\n", progName);
    printf("Options:\n");
    printf("    -o file  Write the output to `file`\n");
    printf("    -m file  Write the material definition file to `file`\n");
    printf("    --help   Display this message\n\n");
    printf("If no object is specified, all objects in the file will be dumped.\n\n");
}

/// The input path up to the first '.' of its file name, then `ext`. Only
/// the file name is cut, so folders with dots in their names (such as
/// "../pages/") are kept.
plString defaultOutputName(const plString& input, const char* ext)
{
    const std::string path = input.str();
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const plString name = plString(path.substr(nameStart)).beforeFirst('.');
    return plString(path.substr(0, nameStart)) + name + ext;
}

void logException(const std::exception& e)
{
    if (const hsException* he = dynamic_cast<const hsException*>(&e))
        plDebug::Error("%s:%lu: %s", he->File(), he->Line(), he->what());
    else
        plDebug::Error("%s", e.what());
}

/// The bottom layer of a material: its first layer followed down through
/// the underlays. Null when the material has no layers or the chain leads
/// to something that is not a loaded layer (or back into itself).
plLayerInterface* bottomLayer(plResManager& mgr, const hsGMaterial* mat)
{
    if (!mat || mat->fLayers.empty())
        return nullptr;
    plKey key = mat->fLayers[0];
    std::set<const plKeyData*> seen;
    for (;;) {
        if (!key.isLoaded() || !seen.insert(key.operator->()).second)
            return nullptr;
        plLayerInterface* layer = plLayerInterface::Convert(mgr.getObject(key), false);
        if (!layer)
            return nullptr;
        plKey under = layer->getUnderLay();
        if (!under.exists())
            return layer;
        key = under;
    }
}

void writeMaterial(plResManager& mgr, hsStream* S, hsGMaterial* mat)
{
    plLayerInterface* layer = bottomLayer(mgr, mat);
    const plString& name = mat->getKey()->getName();
    if (!layer) {
        plDebug::Warning("Cannot get layer for %s", name.c_str());
        return;
    }
    S->writeStr(plString::Format("\nnewmtl %s\n", name.c_str()));
    if (layer->fShadeFlags & 0x200)
        S->writeStr("Ka 1.0 1.0 1.0\n");
    S->writeStr(plString::Format("Kd %f %f %f\n", double(layer->fRuntime.r),
        double(layer->fRuntime.g), double(layer->fRuntime.b)));
    if (layer->fShadeFlags & 0x80) {
        S->writeStr(plString::Format("Ks %f %f %f\n", double(layer->fSpecular.r),
            double(layer->fSpecular.g), double(layer->fSpecular.b)));
        S->writeStr(plString::Format("Ns %f\n", double(layer->fSpecularPower)));
    }
    S->writeStr(plString::Format("d %f\n", double(layer->fOpacity)));
}

/// Where the OBJ file stands: the running index bases (1-based) of
/// vertices (and normals) and of texture coordinates, and the material the
/// faces of the current group use (empty after a "g" line).
struct ObjState {
    unsigned vertex = 1;
    unsigned texCoord = 1;
    plString material;
};

void writeSpan(plResManager& mgr, hsStream* S, const plDrawableSpans* spans, int spanIdx,
    const hsMatrix44* objectToWorld, bool worldPlacement, ObjState& state)
{
    const plIcicle& span = spans->getSpan(spanIdx);
    const std::vector<plGBufferVertex> verts = spans->getVerts(span);
    const std::vector<uint16_t> indices = spans->getIndices(span);

    unsigned uvwSet = 0;
    hsMatrix44 uvwXform;
    uvwXform.Reset();
    hsGMaterial* mat = nullptr;
    plString matName;
    if (span.fMaterialIdx < spans->fMaterials.size()) {
        const plKey& matKey = spans->fMaterials[span.fMaterialIdx];
        if (matKey.exists())
            matName = matKey->getName();
        if (matKey.isLoaded())
            mat = hsGMaterial::Convert(mgr.getObject(matKey), false);
    }
    if (plLayerInterface* layer = bottomLayer(mgr, mat)) {
        // The low 16 bits name the UVW set; the upper ones are flags.
        uvwSet = unsigned(layer->fUVWSrc) & 0xFFFF;
        uvwXform = layer->fTransform;
    }

    const hsMatrix44& placement = objectToWorld ? *objectToWorld : span.fLocalToWorld;
    for (const plGBufferVertex& v : verts) {
        const hsVector3 p = worldPlacement ? placement.multPoint(v.fPos) : v.fPos;
        S->writeStr(plString::Format(
            "v %f %f %f\n", double(p.x) * 10.0, double(p.z) * 10.0, (0.0 - double(p.y)) * 10.0));
    }
    const bool hasUVWs = uvwSet < spans->getBuffer(int(span.fGroupIdx)).getNumUVs();
    if (hasUVWs) {
        for (const plGBufferVertex& v : verts) {
            const hsVector3 t = uvwXform.multPoint(v.fUVWs[uvwSet]);
            S->writeStr(plString::Format("vt %f %f %f\n", double(t.x), double(t.y), double(t.z)));
        }
    }
    for (const plGBufferVertex& v : verts) {
        S->writeStr(plString::Format(
            "vn %f %f %f\n", double(v.fNormal.x), double(v.fNormal.z), 0.0 - double(v.fNormal.y)));
    }
    // The material is named even when the MTL file holds no block for it
    // (a material without layers): a reader then gives the faces its
    // default, but still under the material's name.
    if (indices.size() >= 3 && !matName.empty() && matName != state.material) {
        S->writeStr(plString::Format("usemtl %s\n", matName.c_str()));
        state.material = matName;
    }
    const unsigned V = state.vertex, U = state.texCoord;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const unsigned a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (hasUVWs) {
            S->writeStr(plString::Format("f %u/%u/%u %u/%u/%u %u/%u/%u\n", V + a, U + a, V + a,
                V + b, U + b, V + b, V + c, U + c, V + c));
        } else {
            S->writeStr(plString::Format(
                "f %u//%u %u//%u %u//%u\n", V + a, V + a, V + b, V + b, V + c, V + c));
        }
    }
    state.vertex += span.fVLength;
    if (hasUVWs)
        state.texCoord += span.fVLength;
}

/// The object's draw interface; null when it has none that can be had.
plDrawInterface* drawInterfaceOf(plResManager& mgr, plSceneObject* obj)
{
    plKey drawKey = obj->getDrawInterface();
    return drawKey.isLoaded() ? plDrawInterface::Convert(mgr.getObject(drawKey), true) : nullptr;
}

/// Calls `fn` with every span a draw interface draws, in the order of its
/// drawables and their span indices (matrix-only indices have none).
void forEachSpan(plResManager& mgr, const plDrawInterface* draw,
    const std::function<void(const plDrawableSpans*, int)>& fn)
{
    for (size_t i = 0; i < draw->getNumDrawables(); ++i) {
        const int diIndex = draw->getDrawableKey(i);
        if (diIndex == -1)
            continue;
        plKey spansKey = draw->getDrawable(i);
        plDrawableSpans* spans = spansKey.isLoaded()
            ? plDrawableSpans::Convert(mgr.getObject(spansKey), true)
            : nullptr;
        if (!spans)
            continue;
        const plDISpanIndex di = spans->getDIIndex(diIndex);
        if (di.fFlags & plDISpanIndex::kMatrixOnly)
            continue;
        for (uint32_t spanIdx : di.fIndices)
            fn(spans, int(spanIdx));
    }
}

bool hasFaces(plResManager& mgr, plSceneObject* obj)
{
    const plDrawInterface* draw = drawInterfaceOf(mgr, obj);
    if (!draw)
        return false;
    bool faces = false;
    forEachSpan(mgr, draw, [&](const plDrawableSpans* spans, int spanIdx) {
        faces = faces || spans->getSpan(spanIdx).fILength >= 3;
    });
    return faces;
}

void writeObjectGeometry(
    plResManager& mgr, hsStream* S, plSceneObject* obj, bool worldPlacement, ObjState& state)
{
    const plString& name = obj->getKey()->getName();
    const plDrawInterface* draw = drawInterfaceOf(mgr, obj);
    if (!draw) {
        plDebug::Warning("Cannot get draw interface for %s", name.c_str());
        return;
    }
    S->writeStr(plString::Format("\ng %s\n", name.c_str()));
    state.material = plString();

    const hsMatrix44* objectToWorld = nullptr;
    plKey coordKey = obj->getCoordInterface();
    if (coordKey.isLoaded()) {
        if (plCoordinateInterface* coord
            = plCoordinateInterface::Convert(mgr.getObject(coordKey), true))
            objectToWorld = &coord->fLocalToWorld;
    }
    forEachSpan(mgr, draw, [&](const plDrawableSpans* spans, int spanIdx) {
        writeSpan(mgr, S, spans, spanIdx, objectToWorld, worldPlacement, state);
    });
}

/// The MTL path as an OBJ reader must find it: relative to the OBJ file's
/// folder (readers join the two), with '/' separators. Symbolic links are
/// followed first, as the system does when the reader opens the joined path.
plString mtlReference(const plString& objPath, const plString& mtlPath)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path objFolder = fs::absolute(fs::path(objPath.str()), ec).parent_path();
    const fs::path mtl = fs::absolute(fs::path(mtlPath.str()), ec);
    fs::path relative = fs::relative(mtl, objFolder, ec);
    if (ec || relative.empty())
        relative = fs::weakly_canonical(mtl, ec);
    return relative.generic_string();
}

/// Writes `target` through a temporary file beside it, which gets the
/// permissions of a newly created file (or keeps those of the file it
/// replaces). Returns false (after printing the open error) when the file
/// cannot be created; an exception from `writer` removes the temporary file
/// and propagates.
bool writeOutput(const plString& target, const std::function<void(hsStream*)>& writer)
{
    std::unique_ptr<hsSafeFileWriter> file;
    try {
        file = std::make_unique<hsSafeFileWriter>(target);
    } catch (const hsException&) {
        fprintf(stderr, "Error opening %s for writing!\n", target.c_str());
        return false;
    }
    writer(file->stream());
    file->commit();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        doHelp(argv[0]);
        return 0;
    }
    if (strcmp(argv[1], "--help") == 0) {
        doHelp(argv[0]);
        return 0;
    }
    plDebug::Init(plDebug::kAll);
    // A run stopped by a signal takes its temporary files with it.
    hsSafeFileWriter::RemoveOnStopSignals();

    const plString input = argv[1];
    plString objPath = defaultOutputName(input, ".obj");
    plString mtlPath = defaultOutputName(input, ".mtl");
    std::vector<plString> names;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "-o") == 0) {
            if (i + 1 >= argc) {
                printf("No output filename supplied\n");
                return 0;
            }
            objPath = argv[++i];
        } else if (strcmp(argv[i], "-m") == 0) {
            if (i + 1 >= argc) {
                printf("No material filename supplied\n");
                return 0;
            }
            mtlPath = argv[++i];
        } else if (strcmp(argv[i], "--help") == 0) {
            doHelp(argv[0]);
            return 0;
        } else if (argv[i][0] == '-') {
            printf("Unrecognized option: %s\n", argv[i]);
        } else {
            names.push_back(argv[i]);
        }
    }
    try {
        plResManager mgr;
        plPageInfo* page = mgr.ReadPage(input, false);
        const plLocation loc = page->getLocation();

        // The objects to export, decided before any output is opened: a run
        // that finds no face to export leaves earlier exports alone.
        std::vector<plSceneObject*> exported;
        bool faces = false;
        for (const plKey& key : mgr.getKeys(loc, kSceneObjectClass, false)) {
            plSceneObject* obj = plSceneObject::Convert(mgr.getObject(key), true);
            if (!obj)
                continue;
            if (!names.empty()) {
                bool wanted = false;
                for (const plString& name : names)
                    wanted = wanted || name == key->getName();
                if (!wanted)
                    continue;
            }
            exported.push_back(obj);
            faces = faces || hasFaces(mgr, obj);
        }
        if (!faces) {
            if (names.empty())
                fprintf(stderr, "Nothing was exported: %s holds no geometry\n", input.c_str());
            else
                fprintf(stderr, "Nothing was exported: the objects named hold no geometry in %s\n",
                    input.c_str());
            return 1;
        }

        if (!writeOutput(mtlPath, [&](hsStream* S) {
                S->writeStr("#Generated by Meshout\n");
                for (const plKey& key : mgr.getKeys(loc, kMaterialClass, false)) {
                    hsGMaterial* mat = hsGMaterial::Convert(mgr.getObject(key), true);
                    if (mat)
                        writeMaterial(mgr, S, mat);
                }
            }))
            return 1;

        if (!writeOutput(objPath, [&](hsStream* S) {
                S->writeStr("#Generated by Meshout\n");
                S->writeStr(
                    plString::Format("mtllib %s\n", mtlReference(objPath, mtlPath).c_str()));
                ObjState state;
                for (plSceneObject* obj : exported)
                    if (obj->getDrawInterface().exists())
                        writeObjectGeometry(mgr, S, obj, names.empty(), state);
            }))
            return 1;

        printf("Successfully wrote %u objects\n", unsigned(exported.size()));
    } catch (const std::exception& e) {
        logException(e);
        return 1;
    } catch (...) {
        plDebug::Error("Undefined error!");
        return 1;
    }
    return 0;
}
