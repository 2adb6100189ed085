// The page's half of page_calls.h, linked into the program (emcc --js-library). The parts of the
// page these calls reach are set on Module by devices.js (the speaker, waking a wait), camera.js
// (the camera) and page.js (the canvas, the program's state).
mergeInto(LibraryManager.library, {
  // Resuming the program from a message instead of a timer keeps a wait of 0 ms from taking the
  // 4 ms that browsers give nested timers at the least.
  $zuResume__postset:
    'zuResume.channel = new MessageChannel();' +
    'zuResume.channel.port1.onmessage = function () { zuResume.queue.shift()(); };',
  $zuResume: {
    channel: null,
    queue: [],
    post: function (resume) {
      zuResume.queue.push(resume);
      zuResume.channel.port2.postMessage(0);
    },
  },

  zu_page_wait__deps: ['$zuResume'],
  zu_page_wait: function (ms, idle) {
    return Asyncify.handleSleep(function (wakeUp) {
      // Here, not above: resuming calls this function again, with the input that woke it given.
      if (idle) Module.zuInputsTaken = Module.zuInputsGiven;
      // Input resumes the program at once, inside the event's handler, also when a resume is
      // already on its way: browsers hold other tasks back after input until the next frame,
      // which would leave the key to the frame after that.
      var timer = 0;
      var resumed = false;
      var resume = function () {
        if (resumed) return;
        resumed = true;
        clearTimeout(timer);
        Module.zuWake = null;
        wakeUp();
      };
      Module.zuWake = resume;
      if (ms > 0) timer = setTimeout(function () { zuResume.post(resume); }, ms);
      else zuResume.post(resume);
    });
  },

  zu_page_show_screen: function (rgba) {
    Module.zuShowScreen(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4));
  },

  zu_page_tone: function (hz) {
    Module.zuTone(hz);
  },

  zu_page_camera_present: function () {
    return Module.zuCameraPresent() ? 1 : 0;
  },

  zu_page_camera_picture: function (frame) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.zuCameraPicture(frame, wakeUp);
    });
  },

  zu_page_camera_ended: function () {
    return Module.zuCameraEnded() ? 1 : 0;
  },

  zu_page_graphics_mode: function (on) {
    Module.zuGraphicsMode(on !== 0);
  },

  zu_page_program_ready: function () {
    Module.zuProgramReady();
  },

  zu_page_program_ended: function (status) {
    Module.zuProgramEnded(status);
  },
});
