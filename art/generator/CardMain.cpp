#include "art/generator/Generator.h"
#include "art/generator/Svg.h"

int main(int argc, char** argv) {
    using namespace briscola::art;
    return generate(argc, argv, [](const Job& job) {
        const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="330" height="528">
            <rect x="2" y="2" width="326" height="524" rx="24" fill="#fffdf5" stroke="#444" stroke-width="3"/>
            <text x="165" y="300" font-family="Roboto Condensed" font-size="140" text-anchor="middle">)" +
                                job.name.stem().string().substr(0, 3) + "</text></svg>";
        return encodePng(renderSvg(svg, job.sourceDir / "cards"));
    });
}
