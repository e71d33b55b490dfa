/*
 * Renders each requested card to a PNG, taking the card's name from the file stem:
 * "cards/ns0gif.png" asks for "ns0gif".
 */
#include "art/generator/CardDocument.h"
#include "art/generator/Generator.h"
#include "art/generator/Svg.h"

int main(int argc, char** argv) {
    using namespace briscola::art;
    return generate(argc, argv, [](const Job& job) {
        const std::filesystem::path folder = job.sourceDir / "cards";
        return encodePng(renderSvg(cardDocument(loadCard(folder, job.name.stem().string())), folder));
    });
}
