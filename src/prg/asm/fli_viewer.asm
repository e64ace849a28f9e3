; Multicolour FLI viewer: started from BASIC with RUN, it shows the FLI-Designer picture appended
; after its code until a key is pressed, then gives the text screen back and returns to BASIC.
;
; FLI gives every raster line of a character row its own video matrix. The VIC-II reads the video
; matrix only on a "bad line", when the low three bits of the raster line equal the y scroll bits
; of $d011. Rewriting $d011 on every line, so that each line becomes a bad line, and $d018 just
; before, so that each line reads the next of eight video matrices, does it. Each forced bad line
; also halts the CPU until cycle 55 of that line, which keeps the loop in step with the raster
; without any further timing. The three leftmost character columns show the well-known FLI bug
; (the VIC-II starts fetching late there).
;
; Appended at label "picture", the FLI-Designer layout without its load address, to be moved to
; where it belongs, $3c00-$7ffe:
;   $3c00  1000 bytes colour RAM (low nibbles), then 24 unused
;   $4000  8 video matrices of 1024 bytes: matrix l serves line l of every character row
;   $6000  8000 bytes bitmap, then 191 unused
; The background is black: the format stores none.

        .cpu "6502"
        .include "c64.asm"
        .include "fli.asm"

; --- the picture in memory ---
fli_start      = $3c00          ; where FLI-Designer files load
fli_pages      = 68             ; $3c00-$7fff
colour_data    = $3c00
bank_bits      = %10            ; bank 1, $4000-$7fff

        #basic_sys_line start

start
        #start_fli_show
        jsr move_picture
        #copy_colour_ram colour_data

        lda #0                          ; FLI-Designer pictures have a black background
        sta vic_border
        sta vic_background
        #select_vic_bank bank_bits
        lda #text_control2 | $10        ; multicolour
        sta vic_control2

        #wait_for_no_key

frame
        lda #matrix_bits(0)             ; line 0's video matrix; y scroll 3 makes the first picture
        sta vic_memory                  ; line a bad line as on BASIC's screen
        lda #control_bits(0)
        sta vic_control1
        #reach_first_picture_line

; From cycle 55 of a picture line: the next line's video matrix and y scroll, written before the
; VIC-II reads them in its cycles 12-15, then NOPs up to cycle 12, where the bad line halts the
; CPU. The step takes 20 cycles, what a bad line leaves of the 63, so every line's step is
; halted at the same point, cycle 12: the loop is unrolled, as any loop counting would shift that
; point. The VIC-II makes bad lines only up to raster line $f7, picture line 196: the last three lines
; show the colours it fetched there, whatever the program does.
        .for line = 1, line <= last_bad_line, line += 1
        lda #matrix_bits(line)          ; 2
        sta vic_memory                  ; 4, written in cycle 60 of the line before
        lda #control_bits(line)         ; 2
        sta vic_control1                ; 4, written in cycle 3 of the new line
        nop                             ; 4 x 2, the next read, in cycle 12, is halted
        nop
        nop
        nop
        .next

        lda #text_control1 | $20        ; y scroll 3 again below the picture, bitmap mode on
        sta vic_control1
        #next_frame_or_basic frame      ; a key down ends the show

; Moves the picture from behind this code up to $3c00. The two overlap with the target above the
; source, so the copy runs downwards from the last page.
move_picture
        lda #<(picture + (fli_pages - 1) * 256)
        sta source
        lda #>(picture + (fli_pages - 1) * 256)
        sta source+1
        lda #<(fli_start + (fli_pages - 1) * 256)
        sta target
        lda #>(fli_start + (fli_pages - 1) * 256)
        sta target+1
        ldx #fli_pages
move_page
        ldy #255
move_byte
        lda (source),y
        sta (target),y
        dey
        cpy #255
        bne move_byte
        dec source+1
        dec target+1
        dex
        bne move_page
        rts

picture
