// make-bench-page PATH [COUNT [VERSION]]: writes one large page for the
// benchmarks: COUNT objects (default 200000) with bodies of 300 to 640
// bytes (about 100 MiB for the default), in VERSION (a PlasmaVer number,
// default Path of the Shell). The classes are engine runtime classes that
// the library keeps as raw bytes.

#include "Debug/hsExceptions.h"
#include "Objects/plRawKeyedObject.h"
#include "ResManager/plFactory.h"
#include "ResManager/plResManager.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "Usage: %s page.prp [count [version]]\n", argv[0]);
        return 1;
    }
    const unsigned long count = argc > 2 ? strtoul(argv[2], nullptr, 0) : 200000;
    const uint32_t version
        = argc > 3 ? uint32_t(strtoul(argv[3], nullptr, 0)) : uint32_t(PlasmaVer::PotS);
    const short classes[] = { 78, 81, 82, 89, 90, 91 };
    try {
        plResManager mgr;
        mgr.setVer(version, true);
        auto* page = new plPageInfo("Benchmark Age", "Big Page");
        page->setLocation(plLocation(1234, 5));
        mgr.AddPage(page);
        uint32_t x = 2463534242u;
        for (unsigned long i = 0; i < count; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            std::vector<uint8_t> body(300 + x % 341);
            uint32_t y = x;
            for (uint8_t& b : body) {
                y = y * 1103515245u + 12345u;
                b = uint8_t(y >> 24);
            }
            short cls = classes[i % 6];
            if (plFactory::IsModelled(cls))
                throw hsBadParamException(__FILE__, __LINE__, "A benchmark class is modelled now");
            auto* obj = new plRawKeyedObject(cls);
            obj->setData(std::move(body));
            obj->init(plString::Format("Object %06lu needle-%08X", i, x));
            mgr.AddObject(page->getLocation(), obj);
        }
        mgr.WritePage(argv[1], page);
        printf("%s: %u objects\n", argv[1], page->getNumObjects());
    } catch (const hsException& e) {
        fprintf(stderr, "%s:%lu: %s\n", e.File(), e.Line(), e.what());
        return 1;
    }
    return 0;
}
