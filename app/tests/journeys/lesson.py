"""A lesson from the start screen: its task asks for a recording, the checklist shows over the
document, ticks each step as it is done and ends with Escape."""

from driver import App
from steps import expect, ten_second_wav, welcomed_home


def ticked(app, step):
    """Whether the checklist's step `step` shows its check mark rather than its number."""
    return app.text_of(f"guide.step-{step}.marker") == ""


def a_lesson(journey):
    path = ten_second_wav(journey, "podcast take.wav")
    app = App(journey, welcomed_home(journey))
    app.wait_for("start-screen")
    app.click("task-clean-podcast")
    app.answer_file_dialog(path)
    app.wait_for_title("podcast take.wav")
    guide = app.wait_for("guide", "Clean up a podcast")
    expect(all(step in guide["text"] for step in ("Click Fix my recording", "Export")),
           f"the checklist does not list the lesson's steps: {guide['text']}")
    app.wait(lambda: ticked(app, 0), "the opened recording ticked on the checklist")
    expect(not ticked(app, 2), "the checklist ticks listening before anything played")
    app.screenshot("lesson-opened")

    app.click("play")
    app.wait(lambda: ticked(app, 2), "playing ticked on the checklist")
    app.click("play")
    app.screenshot("lesson-listened")

    app.click("wave")
    app.key("Escape")
    app.wait_gone("guide")
    app.screenshot("lesson-ended")
    app.quit()
    return app
