// Typing into a 2,000-character multi-line field (about 25 wrapped paragraphs in a 600 px wide
// box that shows 12 lines and scrolls to the caret): the cost of one input-method edit plus the
// frame that shows it. Each iteration types a character in the middle of the text and deletes
// it again, so the text keeps its length; two edits and two frames per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/editing/editable_text.h"
#include "toolkit/services/text_input.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"

namespace {

using namespace ui;

std::string longText() {
  std::string text;
  const std::string words[] = {"forward ", "guard ", "rebound ", "assist ", "timeout ", "bench "};
  for (int i = 0; text.size() < 2000; ++i) {
    text += words[i % 6];
    if (i % 12 == 11) text.back() = '\n';
  }
  text.resize(2000);
  return text;
}

struct Fixture {
  FakeEventLoop loop;
  EventLoop::Scope scope{loop};
  TextEditingController controller{longText()};
  FocusNode focus{"bench field"};
  HeadlessFrameHost host;
  std::unique_ptr<WidgetsBinding> binding = std::make_unique<WidgetsBinding>();

  Fixture() {
    binding->setHost(&host);
    binding->handleMetrics({.physicalSize = {1280, 800}, .devicePixelRatio = 1.0});
    binding->attachRootWidget(make<Directionality>({.child = make<Align>({
        .alignment = Alignment::topLeft(),
        .child = make<SizedBox>({.width = 600.0,
                                 .child = make<EditableText>({.controller = &controller,
                                                              .focusNode = &focus,
                                                              .style = TextStyle{.fontSize = 14},
                                                              .maxLines = 12})}),
    })}));
    frame();
    focus.requestFocus();
    loop.flushMicrotasks();
    controller.setSelection(TextSelection::collapsed(1000));
    frame();
    frame();
  }
  void frame() {
    loop.elapse(Duration(16667));
    binding->handleBeginFrame(std::chrono::duration_cast<Duration>(loop.now().time_since_epoch()));
    binding->handleDrawFrame();
  }
  void edit(const TextEditingState& state) {
    TextInput::currentClient()->updateEditingState(state);
    loop.flushMicrotasks();
    frame();
  }
};

void BM_TypeOneCharacterIn2000(benchmark::State& state) {
  Fixture f;
  const std::string before = f.controller.text();
  const std::string typed = before.substr(0, 1000) + "x" + before.substr(1000);
  const TextEditingState type{.text = typed, .selectionBase = 1001, .selectionExtent = 1001};
  const TextEditingState erase{.text = before, .selectionBase = 1000, .selectionExtent = 1000};
  if (!TextInput::currentClient()) {
    state.SkipWithError("the field holds no input connection");
    return;
  }
  for (auto _ : state) {
    f.edit(type);
    f.edit(erase);
  }
  state.SetItemsProcessed(state.iterations() * 2);  // edits with their frame
}
BENCHMARK(BM_TypeOneCharacterIn2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
