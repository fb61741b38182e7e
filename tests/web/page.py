"""The page's screen as the tests read it and type into it, in Chromium
through Selenium or in either engine through driver.mjs (browser.py)."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser
from checks import wait_until
from dialogue import SIZE_PROMPT

# The status line's text once the run has ended, empty before.
STATUS = "return document.querySelector('.zembrisk-status').hidden ? '' :" \
    " document.querySelector('.zembrisk-status').textContent;"


def page_rows(driver):
    """The screen's rows without their trailing blanks, and the cursor's
    [row, column]."""
    return driver.execute_script("""
        const frame = document.querySelector('.zembrisk');
        const rows = frame.querySelector('.zembrisk-screen').textContent.split('\\n')
            .map((row) => row.replace(/ +$/, ''));
        return [rows, [+frame.dataset.row, +frame.dataset.column]];""")


# paste(text) into the focused element, as both engines make a paste
# from the clipboard (a script's own paste event pastes nothing): the paste
# event, then, unless a handler cancels it and in a field only, the input
# event before the insertion with the text as its data, then the insertion
# at the caret and its input event. clipboard_test.py holds the page's
# handling of the browsers' own pastes, in both engines, to what this
# gives.
PASTE_TEXT = """
function paste(text) {
    const field = document.activeElement;
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const pasted = field.dispatchEvent(new ClipboardEvent('paste',
        { clipboardData: data, bubbles: true, cancelable: true }));
    if (!pasted || !('setRangeText' in field) || !field.dispatchEvent(new InputEvent(
        'beforeinput',
        { inputType: 'insertFromPaste', data: text, bubbles: true, cancelable: true }))) {
        return;
    }
    field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
    field.dispatchEvent(new InputEvent('input',
        { inputType: 'insertFromPaste', data: text, bubbles: true }));
}
"""
PASTE = PASTE_TEXT + "paste(arguments[0]);"


def page_press(driver, keys):
    """Each key: text, "Enter", "Backspace", "Ctrl-D", ("ctrl", letter), a
    Selenium key, or ("paste", text)."""
    for key in keys:
        if isinstance(key, tuple) and key[0] == "paste":
            driver.execute_script(PASTE, key[1])
        elif isinstance(driver, browser.node_driver):
            driver.request("keys", keys=[key])
        elif key == "Ctrl-D" or isinstance(key, tuple) and key[0] == "ctrl":
            letter = "d" if key == "Ctrl-D" else key[1]
            ActionChains(driver).key_down(Keys.CONTROL).send_keys(letter).key_up(
                Keys.CONTROL).perform()
        else:
            word = {"Enter": Keys.ENTER, "Backspace": Keys.BACKSPACE}.get(key, key)
            driver.switch_to.active_element.send_keys(word)


def open_page(driver, url):
    """Opens `url`; true once its screen shows the first prompt, the
    program reading it."""
    driver.get(url)
    return wait_until(lambda: SIZE_PROMPT in " ".join(page_rows(driver)[0]) and
                      driver.execute_script(RUNNING))


RUNNING = "return document.querySelector('.zembrisk').dataset.state === 'running';"

# Resolves once the page has drawn a frame after what was done before: the
# screen draws once per animation frame, so what it was to show is there.
FRAME = """
const done = arguments[arguments.length - 1];
requestAnimationFrame(() => requestAnimationFrame(() => done(true)));"""


def drawn(driver):
    """Once the page has drawn what the keys or the script before gave it,
    however busy the machine: a check that something did not show is then
    a check, not a guess at how long the page takes."""
    return driver.execute_async_script(FRAME)


# The window of a phone upright, where the page's screen has 40 columns,
# or of a laptop, where it has 80.
WINDOWS = {40: (390, 844, 3), 80: (1000, 800, 1)}


def set_window(driver, columns):
    """The window's size for a screen `columns` wide, in either driver."""
    width, height, scale = WINDOWS[columns]
    if isinstance(driver, browser.node_driver):
        driver.request("viewport", width=width, height=height, scale=scale)
    else:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})
