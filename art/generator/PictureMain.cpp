#include "art/generator/Generator.h"
#include "art/generator/Svg.h"

int main(int argc, char** argv) {
    using namespace briscola::art;
    return generate(argc, argv, [](const Job& job) {
        const auto folder = job.sourceDir / "pictures";
        const Image image = renderSvg(readFile((folder / job.name).replace_extension("svg")), folder);
        return job.name.extension() == ".gif" ? encodeGif(image) : encodePng(image);
    });
}
