#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "record/game_file.h"
#include "record/play_moves.h"
#include "record/session.h"

namespace zrk::testing {

// A small collection in a fresh directory, as the reports meet it:
//   top/     Aachen.zrk  a win with White: 1. e4 e5 (node 3: dates and a comment) 2. Nf3
//            Bonn.zrk    a draw with Black
//   top/sub/ Celle.zrk   in progress with White
//            Dessau.zrk  White won, but the user played neither side
//            Erfurt.zrk  compressed, a loss with Black, its comment held in codes
//   empty/   (a folder without games)
class ReportCollection {
public:
    ReportCollection() {
        char pattern[] = "/tmp/zrk_reports_XXXXXX";
        root = mkdtemp(pattern);
        top = root + "/top";
        std::filesystem::create_directories(top + "/sub");
        std::filesystem::create_directories(top + "/empty");
        write(top + "/Aachen.zrk",
              header("Smith", "Jones", "Open 1998", "Ww") + "4 LE*\r\n" +
                  node(4, 3, 0, 4, "T", "", "", "", "Ng1-f3", "Nf3") +
                  node(3, 2, 4, 3, "T", "03/04/1998", "05/04/1998", "quiet move", " e7-e5", " e5") +
                  node(2, 1, 3, 2, "T", "", "", "", " e2-e4", " e4") +
                  node(1, 0, 2, 0, "T", "", "", "", "Start node", "Start"));
        write(top + "/Bonn.zrk", header("Miller", "Smith", "League", "Db") + "1 LE*\r\n" +
                                     node(1, 0, 0, 0, "T", "", "", "", "Start node", "Start"));
        write(top + "/sub/Celle.zrk",
              header("Smith", "Brown", "Cup", "Uw") + "2 LE*\r\n" +
                  node(2, 1, 0, 2, "T", "", "", "Nf3 was better", " d2-d4", " d4") +
                  node(1, 0, 2, 0, "T", "", "", "", "Start node", "Start"));
        write(top + "/sub/Dessau.zrk",
              header("Kasparov", "Karpov", "Match", "W-") + "1 LE*\r\n" +
                  node(1, 0, 0, 0, "T", "", "", "", "Start node", "Start"));
        // Row 11 (code 25) holds "XYZ", used nowhere: only the dictionary has it. Row 0 (code 14)
        // holds "tra", which the comment uses: "extra" is "ex" + code + "".
        std::string dictionary = "01tra\r\n";
        for (int k = 1; k < 11; ++k) dictionary += "00\r\n";
        dictionary += "01XYZ\r\n";
        write(top + "/sub/Erfurt.zrk",
              header("Jones", "Smith", "Open 1999", "Wb") + "2 LE*C\r\n" + dictionary +
                  node(2, 1, 0, 2, "T", "", "", "ex\x0E\x20 time", " e2-e4", " e4") +
                  node(1, 0, 2, 0, "T", "", "", "", "Start node", "Start"));
    }
    ~ReportCollection() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static std::string header(const std::string& white, const std::string& black,
                              const std::string& event, const std::string& letters) {
        const std::string fs = "\x1C";
        return white + fs + black + fs + event + fs + "01/01/1998" + fs + fs + "ref" + fs +
               "game comment" + fs + letters + "\r\n";
    }
    static std::string node(int id, int parent, int child, int sibling, const std::string& game,
                            const std::string& received, const std::string& sent,
                            const std::string& comment, const std::string& longMove,
                            const std::string& shortMove) {
        const std::string fs = "\x1C";
        return std::to_string(id) + fs + std::to_string(parent) + fs + std::to_string(child) + fs +
               std::to_string(sibling) + fs + game + fs + received + fs + sent + fs + comment + fs +
               longMove + fs + shortMove + fs + "-1\r\n";
    }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string root;
    std::string top;
};

} // namespace zrk::testing
