; What the FLI viewers share: every picture line a bad line with a video matrix of its own,
; eight matrices at the start of the VIC bank and the bitmap at its $2000, and the way into the
; raster loop at the right cycle.

first_line     = $33            ; the first picture line with y scroll 3, as BASIC's screen has it
last_bad_line  = $f7 - first_line   ; the last picture line that can fetch its own colours
bitmap_matrix_bits = $08        ; bitmap at bank + $2000

; Picture line n shows video matrix n mod 8 (at bank + $400 * (n mod 8)), bitmap at bank + $2000,
; and is a bad line when its y scroll equals its raster line's low three bits.
matrix_bits    .function line
               .endf ((line & 7) << 4) | bitmap_matrix_bits
control_bits   .function line
               .endf $38 | ((first_line + line) & 7)   ; bitmap mode, display on, 25 rows

; The start of the show: interrupts off, the display and any sprites off while the picture is
; moved into place.
start_fli_show .macro
        sei                             ; the raster loop owns the machine: no KERNAL interrupt
        lda #text_control1 & ~$10       ; display off while the picture is moved
        sta vic_control1
        lda #0                          ; sprites would take bus cycles from the raster loop
        sta sprites_on
        .endm

; Returns in cycle 12 of raster line $33, the first picture line, whatever the cycle it was
; called in: a raster loop of FLI must start at the same cycle of the line in every frame, and a
; loop polling $d012 sees the new line only within 7 cycles. Three more reads of $d012, each
; timed to fall where the line changes for half the cycles still possible, take one or two
; cycles more or less as they see the line changed or not, until the cycle is known. Needs
; lines $2f-$32 free of bad lines (y scroll 3 does it) and no interrupt; X and Y are used.
reach_first_picture_line .macro
sync_line      = $2f            ; the raster is caught to the cycle in lines $2f-$32
        lda #sync_line - 1
wait_upper_half
        cmp raster
        bne wait_upper_half
        bit vic_control1                ; raster bit 8 clear: the line of the upper half
        bmi wait_upper_half
        lda #sync_line
        .page
catch_line
        cmp raster                      ; read in cycle c = 0-6 of line $2f
        bne catch_line
        .endp
        ldx #sync_line
        #delay_loop 10
        .page
        cpx raster                      ; cycle c + 59: line $30 already for c = 4-6
        bne +                           ; those go on 3 cycles later, c = 0-3 6 cycles later:
        nop                             ; now cycle 3-6 of line $30
        nop
+
        .endp
        ldx #sync_line + 1
        #delay_loop 10
        nop
        .page
        cpx raster                      ; line $31 already for cycle 5-6 of line $30
        bne +
        bit source                      ; a 3-cycle wait: now cycle 4-5 of line $31
+
        .endp
        ldx #sync_line + 2
        #delay_loop 10
        nop
        .page
        cpx raster                      ; line $32 already for cycle 5 of line $31
        bne +
        nop                             ; now cycle 4 of line $32
+
        .endp
        #delay_loop 14                  ; 71 cycles, up to cycle 12 of line $33
        .endm

; Picture lines 1 to 199 of an FLI frame, entered in cycle 12 of line 0 (#reach_first_picture_line),
; each line's background taken from the 200 bytes at backgrounds.
fli_lines_with_backgrounds .macro backgrounds
; From cycle 55 of a picture line: the next line's video matrix, y scroll and background, written
; before the VIC-II reads them in its cycles 12-15 (the background in cycle 11, in the border
; before the line's first pixel). The step takes 20 cycles, what a bad line leaves of the 63,
; so every next step starts in cycle 12, where the bad line halts the CPU until cycle 55: the
; loop is unrolled, as any loop counting would shift that point. The VIC-II makes bad lines only
; up to raster line $f7, picture line 196: the last three lines show the colours it fetched
; there, whatever the program does.
        .for line = 1, line <= last_bad_line, line += 1
        lda #matrix_bits(line)          ; 2, halted in cycle 12 until 55
        sta vic_memory                  ; 4, written in cycle 60 of the line before
        lda #control_bits(line)         ; 2
        sta vic_control1                ; 4, written in cycle 3 of the new line
        lda \backgrounds + line         ; 4
        sta vic_background              ; 4, written in cycle 11
        .next

; The last three lines still take their own backgrounds, each written in cycle 62 of the line
; before (the first load, in cycle 12 of line $f7, is halted until 55).
        .for line = last_bad_line + 1, line < 200, line += 1
        lda \backgrounds + line         ; 4
        sta vic_background              ; 4
        .if line < 199
        #delay_loop 10                  ; 51 + 4: 63 cycles a line
        nop
        nop
        .endif
        .next
        .endm
