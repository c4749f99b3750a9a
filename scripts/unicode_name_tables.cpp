// Prints the code point ranges that player names are cleaned by (src/online/name_characters.cpp),
// read from ICU's character database:
//   g++ scripts/unicode_name_tables.cpp -licuuc -o /tmp/tables && /tmp/tables
#include <unicode/uchar.h>

#include <cstdio>

namespace {

void PrintRanges(const char* table, uint32_t categories) {
    std::printf("// %s (Unicode %s)\nconstexpr CodePointRange %s[] = {\n", table, U_UNICODE_VERSION,
                table);
    long start = -1;
    int count = 0;
    for (long cp = 0; cp <= 0x110000; ++cp) {
        const bool in =
            cp < 0x110000 && (U_MASK(u_charType(static_cast<UChar32>(cp))) & categories);
        if (in && start < 0) start = cp;
        if (!in && start >= 0) {
            std::printf("%s{0x%lX, 0x%lX},", count % 4 == 0 ? "    " : " ", start, cp - 1);
            if (++count % 4 == 0) std::printf("\n");
            start = -1;
        }
    }
    std::printf("%s};\n\n", count % 4 == 0 ? "" : "\n");
}

}  // namespace

int main() {
    PrintRanges("INVISIBLE_FORMAT", U_GC_CF_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK);
    PrintRanges("COMBINING_MARK", U_GC_M_MASK);
    PrintRanges("SPACE_SEPARATOR", U_GC_ZS_MASK);
}
