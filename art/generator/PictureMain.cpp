/*
 * Renders a picture's SVG, with card faces embedded, to a GIF or PNG as the requested extension
 * says. The faces are read from the output folder's "cards", so they must have been generated
 * before this runs.
 */
#include "art/generator/Generator.h"
#include "art/generator/Svg.h"

namespace briscola::art {
namespace {

/// Turns each `href="card:nd1gif"` into the generated face of that name.
std::string withCards(std::string svg, const std::filesystem::path& cardsDir) {
    constexpr std::string_view kOpening = "\"card:";
    for (auto start = svg.find(kOpening); start != std::string::npos; start = svg.find(kOpening, start)) {
        const auto nameStart = start + kOpening.size();
        const auto end = svg.find('"', nameStart);
        const auto card = cardsDir / (svg.substr(nameStart, end - nameStart) + ".png");
        // The opening quote is replaced along with the name and put back, while the closing one
        // stays. The search resumes at the inserted data address, which does not match again.
        svg.replace(start, end - start, '"' + pngAddress(readFile(card)));
    }
    return svg;
}

std::string makePicture(const Job& job) {
    const auto folder = job.sourceDir / "pictures";
    const std::string svg = readFile((folder / job.name).replace_extension("svg"));
    const Image image = renderSvg(withCards(svg, job.outputDir / "cards"), folder);
    return job.name.extension() == ".gif" ? encodeGif(image) : encodePng(image);
}

} // namespace
} // namespace briscola::art

int main(int argc, char** argv) {
    return briscola::art::generate(argc, argv, briscola::art::makePicture);
}
