// The page's side of web/src/page_bridge.h, linked into the program by emcc --js-library. The
// functions hand their work to window.velmoPage (web/page.js), which owns the canvas, the audio,
// the keys and the record.
mergeInto(LibraryManager.library, {
  velmo_yield__sig: 'v',
  velmo_yield: function () {
    Asyncify.handleSleep(function (wakeUp) { Module.velmoPage.nextTurn(wakeUp); });
  },
  velmo_wait__sig: 'vdi',
  velmo_wait: function (milliseconds, idle) {
    Asyncify.handleSleep(function (wakeUp) { Module.velmoPage.wait(wakeUp, milliseconds, idle !== 0); });
  },
  velmo_show_picture: function (rgba, top, rows) {
    var from = rgba + top * 640 * 4;
    Module.velmoPage.showPicture(HEAPU8.subarray(from, from + rows * 640 * 4), top, rows);
  },
  velmo_audio_rate: function () {
    return Module.velmoPage.audioRate();
  },
  velmo_muted: function () {
    return Module.velmoPage.muted() ? 1 : 0;
  },
  velmo_play_samples: function (samples, count) {
    Module.velmoPage.playSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
  },
  velmo_take_input: function (out, capacity) {
    var text = Module.velmoPage.takeInput();
    if (text === null) return 0;
    return stringToUTF8(text, out, capacity);
  },
  velmo_take_action: function (out, capacity) {
    var action = Module.velmoPage.takeAction();
    if (action === null) return 0;
    return stringToUTF8(action, out, capacity);
  },
  velmo_save_screenshot: function (rgba) {
    Module.velmoPage.saveScreenshot(HEAPU8.slice(rgba, rgba + 640 * 400 * 4));
  },
  velmo_stop_requested: function () {
    return Module.velmoPage.stopRequested() ? 1 : 0;
  },
  velmo_page_hidden: function () {
    return document.hidden ? 1 : 0;
  },
  velmo_pass_read: function (pass) {
    Module.velmoPage.pass = pass;
  },
  velmo_help_open: function () {
    return Module.velmoPage.helpOpen ? 1 : 0;
  },
  velmo_setting_ignored: function (text) {
    Module.velmoPage.settingIgnored(UTF8ToString(text));
  },
  velmo_paused: function (paused) {
    Module.velmoPage.paused = paused !== 0;
  },
  velmo_keep_record: function () {
    Module.velmoPage.keepRecord();
  },
  velmo_record_problem: function (out, capacity) {
    var problem = Module.velmoPage.recordProblem();
    if (!problem) return 0;
    return stringToUTF8(problem, out, capacity);
  },
  velmo_screen_words: function (lines) {
    Module.velmoPage.screenWords(UTF8ToString(lines));
  },
  velmo_session_ended: function (how) {
    Module.velmoPage.sessionEnded(UTF8ToString(how));
  },
});
