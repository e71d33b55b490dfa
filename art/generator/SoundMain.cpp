#include "art/generator/Generator.h"
#include "art/generator/SoundMp3.h"

#include <vector>

int main(int argc, char** argv) {
    using namespace briscola::art;
    return generate(argc, argv, [](const Job&) { return encodeMp3(std::vector<float>(kSampleRate / 4)); });
}
