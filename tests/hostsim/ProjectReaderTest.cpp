// The project reader that parses the elements one at a time answers as the
// one that parses the whole text first: the same refusal with the same
// message, or the same model.
#include "FakePluginFixture.h"
#include "hostsim/ProjectJson.h"

#include <fstream>
#include <functional>
#include <picojson.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The answer of one reader: whether it accepted the text, its error message, and, only when it
// accepted, the project it built written back as model.json text, so the two readers' models
// compare as plain strings.
struct Outcome {
    bool ok = false;
    std::string error;
    std::string written; // model.json of what was read
};

class ProjectReaderTest : public FakePluginTest {
  protected:
    // Reads with the whole-document reader when whole is true and the streamed one otherwise. Both
    // get the fixture's host, its plug-in folder and the same file name, so messages that name the
    // file can match word for word. On a refusal, written stays empty.
    Outcome Read(const std::string& text, bool whole) {
        Outcome o;
        o.ok = whole ? hostsim::ParseProjectDocument(text, host, host.PluginFolder(), &o.error,
                                                     "file.json")
                     : hostsim::ParseProjectJson(text, host, host.PluginFolder(), &o.error,
                                                 "file.json");
        if (o.ok)
            o.written = hostsim::WriteProjectJson(host.project());
        return o;
    }
    // True when both readers answer alike; otherwise a failure names the text.
    bool ExpectSame(const std::string& text) {
        // The streamed reader runs first and the whole one second, on the same host. Each accepted
        // read is written out at once, before the other reader touches the host.
        const Outcome streamed = Read(text, false);
        const Outcome whole = Read(text, true);
        EXPECT_EQ(streamed.ok, whole.ok) << text;
        EXPECT_EQ(streamed.error, whole.error) << text;
        // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch reports the text but not both written
        // models.
        EXPECT_TRUE(streamed.written == whole.written) << text;
        // The result lets a caller stop at the first disagreement rather than report one for every
        // case that follows.
        return streamed.ok == whole.ok && streamed.error == whole.error &&
               streamed.written == whole.written;
    }
};

// The bundled example project, read as raw bytes; a file that cannot be opened gives an empty
// text.
std::string ExampleProject() {
    std::ifstream in(std::string(HOSTSIM_EXAMPLES_DIR) + "/project.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Pieces(int n) {
    std::string text = "{\"libraries\": [\"Morvex_Reinforcement.lcf\"],\n \"elements\": [\n";
    for (int i = 0; i < n; ++i)
        text += std::string(i ? ",\n" : "") + "  {\"label\": \"p" + std::to_string(i) +
                "\", \"part\": \"rf_rebar\", \"pos\": [" + std::to_string(i * 0.5) +
                ", -1e-3], \"params\": {\"strIronID\": \"A\\u00e9" + std::to_string(i % 3) +
                "\", \"ironData\": [[" + std::to_string(8 + i) + ", 1, 3.0]]}}";
    return text + "],\n \"selection\": [\"p1\"]}\n";
}

// Every value of the document, reached by the path from its root.
void EachValue(picojson::value& v, const std::function<void(picojson::value&)>& visit) {
    // The value is visited before its members. A visit that replaces a value is then followed by a
    // walk into the replacement. The k-th call in one walk lands on the same value in a copy of
    // the same document.
    visit(v);
    if (v.is<picojson::array>())
        for (auto& item : v.get<picojson::array>())
            EachValue(item, visit);
    else if (v.is<picojson::object>())
        for (auto& kv : v.get<picojson::object>())
            EachValue(kv.second, visit);
}

} // namespace

TEST_F(ProjectReaderTest, ReadsProjectsAsTheWholeDocumentReader) {
    // 120 nested empty arrays; the case after the next wraps them in one more.
    const std::string deep = std::string(120, '[') + std::string(120, ']');
    // Texts both readers accept, texts that are refused at the top level or in the elements,
    // repeated keys, and faults after the elements; each is compared between the two readers.
    const std::vector<std::string> texts = {
        ExampleProject(),
        Pieces(40),
        "{}",
        "[]",
        "\"elements\"",
        "12",
        "{\"elements\": {}}",
        "{\"elements\": 5}",
        "{\"elements\": [1, \"x\", null]}",
        "{\"elements\": [{\"part\": \"rf_rebar\", \"pos\": [1e999, 0]}]}",
        "{\"elements\": [{\"part\": \"rf_rebar\", \"params\": {\"x\": " + deep + "}}]}",
        "{\"elements\": [{\"part\": \"rf_rebar\", \"params\": {\"x\": [" + deep + "]}}]}",
        // A repeated key: the last one holds.
        "{\"elements\": [{\"label\": \"a\", \"part\": \"rf_rebar\"}],"
        " \"elements\": [{\"label\": \"b\", \"part\": \"rf_rebar\"}]}",
        "{\"elements\": [{\"part\": \"rf_rebar\"}], \"elements\": 3}",
        "{\"elements\": 3, \"elements\": [{\"part\": \"rf_rebar\"}]}",
        "{\"elements\": [{\"label\": \"a\", \"part\": \"rf_rebar\", \"label\": \"b\"}]}",
        // Faults after the elements, told with their line and column.
        "{\"elements\": [\n{\"part\": \"rf_rebar\"},\n{\"part\": \"rf_rebar\"}\n],\n\"layers\": "
        "[x]}",
        "{\"elements\": [\n{\"part\": \"rf_nothing\"}\n],\n\"layers\": [{\"index\": 1}]}",
        "{\"elements\": [{\"part\": \"rf_rebar\"}]}  trailing words",
        "{\"elements\": [ {\"part\": \"rf_rebar\"} , {\"part\": \"rf_rebar\", \"label\": \"x\\n\"} "
        "]}",
    };
    for (const auto& text : texts)
        ExpectSame(text);
}

// Every prefix of two projects, from the empty text up to one character short, so each place where
// a text can end is tried. The loop for a project stops at its first disagreement.
TEST_F(ProjectReaderTest, RefusesEveryCutOfAProjectAsTheWholeDocumentReader) {
    for (const std::string& text : {ExampleProject(), Pieces(6)})
        for (std::size_t n = 0; n < text.size(); ++n)
            if (!ExpectSame(text.substr(0, n)))
                break;
}

TEST_F(ProjectReaderTest, RefusesEachWrongFieldAsTheWholeDocumentReader) {
    // In place of each value in turn: a value of another kind; for a number,
    // one beyond the double range.
    const std::string outOfRange = "\x01out of range\x01";
    // Gives a value of another kind. A number becomes the marker string, turned into 1e999 in the
    // text later, since a parsed document can hold no number beyond the double range. A string
    // becomes -1.5, an array an empty object and an object an empty array; true, false or null
    // becomes the string x.
    auto wrong = [&](const picojson::value& v) {
        if (v.is<double>())
            return picojson::value(outOfRange);
        if (v.is<std::string>())
            return picojson::value(-1.5);
        if (v.is<picojson::array>())
            return picojson::value(picojson::object());
        if (v.is<picojson::object>())
            return picojson::value(picojson::array());
        return picojson::value(std::string("x"));
    };
    picojson::value doc;
    ASSERT_EQ(picojson::parse(doc, ExampleProject()), "");
    std::size_t count = 0;
    // count is the number of values in the document, root included, so k below picks each one
    // once, the root first.
    EachValue(doc, [&](picojson::value&) { ++count; });
    for (std::size_t k = 0; k < count; ++k) {
        // Each round changes a fresh copy, so only one value differs from the example.
        picojson::value changed = doc;
        std::size_t n = 0;
        EachValue(changed, [&](picojson::value& v) {
            if (n++ == k)
                v = wrong(v);
        });
        std::string text = changed.serialize();
        for (std::size_t at;
             (at = text.find("\"\\u0001out of range\\u0001\"")) != std::string::npos;)
            text.replace(at, 26, "1e999");
        // Stops at the first text on which the readers differ.
        if (!ExpectSame(text))
            return;
    }
}
