#include "ManPage.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace lh {

namespace {

// Text as roff shows it literally: hyphens that stay hyphens, backslashes, and no line that a roff
// reader would take for a request.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '-')
            out += "\\-";
        else if (c == '\\')
            out += "\\e";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

size_t Indent(const std::string& line) {
    size_t n = line.find_first_not_of(' ');
    return n == std::string::npos ? line.size() : n;
}

// "  --scene NAME       start in ..." as the option in bold, its value in italics, and the rest.
bool OptionLine(const std::string& line, std::string& tag, std::string& text) {
    if (line.compare(0, 3, "  -") != 0) return false;
    size_t gap = line.find("  ", 2);
    if (gap == std::string::npos) return false;
    std::string head = line.substr(2, gap - 2);
    size_t space = head.find(' ');
    tag = "\\fB" + Roff(head.substr(0, space)) + "\\fR";
    if (space != std::string::npos) tag += " \\fI" + Roff(head.substr(space + 1)) + "\\fR";
    text = Roff(line.substr(line.find_first_not_of(' ', gap)));
    return true;
}

}  // namespace

std::string ManPage(const std::string& usage, const std::string& version) {
    std::vector<std::string> lines;
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::ostringstream out;
    out << ".TH LITTLEHANDS 6 \"\" \"Little Hands " << version << "\" \"Games\"\n";
    std::string about = lines.size() > 1 ? lines[1] : "";
    std::string summary = about.substr(0, about.find(':'));
    if (!summary.empty()) summary[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[0])));
    out << ".SH NAME\nlittlehands \\- " << Roff(summary) << "\n";
    out << ".SH SYNOPSIS\n.B littlehands\n[\\fIoptions\\fR]\n";
    out << ".SH DESCRIPTION\n" << Roff(about) << "\n";
    out << ".SH OPTIONS\n";
    bool inList = false;  // the last thing written was an entry of a list (.TP)
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string tag, text;
        if (line.empty()) continue;
        if (Indent(line) == 0 && line.back() == ':') {
            out << ".SH " << Upper(Roff(line.substr(0, line.size() - 1))) << "\n";
            inList = false;
        } else if (OptionLine(line, tag, text)) {
            out << ".TP\n" << tag << "\n" << text << "\n";
            inList = true;
        } else if (Indent(line) > 0 && i + 1 < lines.size() && Indent(lines[i + 1]) > Indent(line)) {
            // A line with deeper lines under it names what they describe.
            out << ".TP\n" << Roff(line.substr(Indent(line))) << "\n";
            inList = true;
        } else if (Indent(line) > 2) {
            out << Roff(line.substr(Indent(line))) << "\n";
        } else {
            if (inList) out << ".PP\n";
            inList = false;
            out << Roff(line.substr(Indent(line))) << "\n";
        }
    }
    return out.str();
}

}  // namespace lh
