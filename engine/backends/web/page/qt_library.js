// What the program calls on the page. Each call hands over to Module.qt (page/main.js), which owns
// the canvas, the sound and the storage.
mergeInto(LibraryManager.library, {
  qt_canvas_size: function (widthPtr, heightPtr) {
    var size = Module.qt.canvasSize();
    HEAP32[widthPtr >> 2] = size[0];
    HEAP32[heightPtr >> 2] = size[1];
  },
  qt_present: function (rgba, width, height, pitch, x, y, w, h) {
    Module.qt.present(HEAPU8, rgba, width, height, pitch, x, y, w, h);
  },
  qt_gpu_wanted: function () {
    return Module.qt.gpuWanted() ? 1 : 0;
  },
  qt_frame_shown: function () {
    Module.qt.frameShown();
  },
  qt_renderer_chosen: function (gpu) {
    Module.qt.rendererChosen(gpu !== 0);
  },
  qt_renderer_lost: function () {
    Module.qt.rendererLost();
  },
  qt_audio_clip: function (clip, samples, count, rate) {
    Module.qt.audio.clip(clip, HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate);
  },
  qt_audio_play: function (clip, source, volume, loop) {
    Module.qt.audio.play(clip, source, volume, loop !== 0);
  },
  qt_audio_stop: function (source) {
    Module.qt.audio.stop(source);
  },
  qt_audio_volume: function (source, volume) {
    Module.qt.audio.volume(source, volume);
  },
  qt_storage_read_only: function () {
    return Module.qt.readOnly ? 1 : 0;
  },
  qt_storage_sync: function () {
    Module.qt.sync();
  },
  qt_storage_kept: function () {
    return Module.qt.noStorage ? 0 : 1;
  },
  qt_storage_persist: function () {
    Module.qt.persist();
  },
  qt_level_select_shown: function (open) {
    Module.qt.levelSelect(open !== 0);
  },
  qt_ready: function () {
    Module.qt.ready();
  },
  qt_screen_up: function () {
    Module.qt.screenUp();
  },
  qt_show_notice: function (text) {
    Module.qt.showNotice(UTF8ToString(text));
  },
  qt_share: function (title, text, link) {
    return Module.qt.share(UTF8ToString(title), UTF8ToString(text), UTF8ToString(link)) ? 1 : 0;
  },
  qt_vibrate: function (ms) {
    Module.qt.vibrate(ms);
  },
  qt_prefers_reduced_motion: function () {
    return Module.qt.prefersReducedMotion() ? 1 : 0;
  },
  // The page's address, in memory the caller frees.
  qt_page_address: function () {
    var text = Module.qt.pageAddress();
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  },
  qt_fetch_full_fonts: function () {
    Module.qt.fetchFullFonts();
  },
  qt_show_layout: function (line) {
    Module.qt.showLayout(UTF8ToString(line));
  },
});
